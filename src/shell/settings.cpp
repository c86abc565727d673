#include "shell/settings.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "edition/settings_template.h"
#include "runtime/memfile/memfile.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"

namespace taxelia {
namespace fs = std::filesystem;
namespace {

constexpr char kPrefix[] = "MMEM";
constexpr std::size_t kViewerWidth = 40;

fs::path settings_file(const fs::path& folder, const char* extension) {
  return rt::find_in(folder, std::string("LIQMEMOR.") + extension);
}

bool present(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

// Moves from onto to only when from exists and to does not; otherwise does nothing.
void move_quietly(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  // Some shared file systems cannot refuse to replace; check first there.
  if ((errno == EINVAL || errno == ENOSYS) && !present(to)) std::rename(from.c_str(), to.c_str());
}

// The settings every start begins with before the file is read.
rt::Variables start_defaults() {
  rt::Variables defaults;
  defaults.declare("MMEMIMPWIN", "+");
  defaults.declare("MMEMDIRWIN", rt::padr("C:\\WINDOWS\\NOTEPAD", kViewerWidth));
  defaults.declare("MMEMDOS", "+");
  defaults.declare("MMEMEJER", kEditionYear);  // forced after the file anyway
  return defaults;
}

// A replacement is only put in place when it can be read: a damaged one is set aside as
// LIQMEMOR.BAD (or left where it is when that name is taken) and the settings file stays.
void take_replacement(const fs::path& folder, std::vector<std::string>& notices) {
  const fs::path replacement = settings_file(folder, "POS");
  if (!present(replacement)) return;
  rt::Variables scratch;
  std::string error;
  if (rt::restore_memfile(replacement, scratch, error)) {
    move_quietly(settings_file(folder, "MEM"), settings_file(folder, "NEG"));
    move_quietly(replacement, settings_file(folder, "MEM"));
    return;
  }
  const fs::path aside = settings_file(folder, "BAD");
  move_quietly(replacement, aside);
  const bool moved = !present(replacement);
  notices.push_back(error + (moved ? "; set aside as " + aside.filename().string() : "; left unused") +
                    ", the settings stay as they were");
}

// The values a setting may take where not every value of its type is one: the periods, the
// cursor shape and the page length.
struct AllowedValues {
  const char* name;
  std::vector<rt::Value> values;
};

const std::vector<AllowedValues>& allowed_values() {
  static const std::vector<AllowedValues> allowed = {
      {"MMEMTRIM", {"1T", "2T", "3T", "4T"}},
      {"MMEMMES", {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}},
      {"MMEMSOCI", {"1P", "2P", "3P"}},
      {"MMEMCURSOR", {1, 2, 3, 4}},
      {"MMEMPAGINA", {72, 66}},
  };
  return allowed;
}

// Whether a value of the right type is one the setting may take.
bool allowed(const std::string& name, const rt::Value& value) {
  for (const AllowedValues& a : allowed_values())
    if (name == a.name) return std::find(a.values.begin(), a.values.end(), value) != a.values.end();
  return true;
}

// What the operator sees of a value in a notice: a text in quotes, cut short when long.
std::string shown(const rt::Value& value) {
  if (value.type() == rt::Value::Type::Text) return "\"" + value.text().substr(0, 12) + "\"";
  return rt::type_name(value.type());
}

// Gives every setting the program relies on a value of its type, and one it may take: one the
// file lacks, holds with another type or holds with a value it cannot take (a quarter "5T")
// takes the edition's value (or the start default), with a notice.
void mend_settings(const std::string& file_name, rt::Variables& vars, std::vector<std::string>& notices) {
  rt::Variables reference = settings_template();
  const rt::Variables defaults = start_defaults();
  for (const std::string& name : defaults.names_with_prefix(kPrefix)) reference.declare(name, defaults.get(name));
  for (const std::string& name : reference.names_with_prefix(kPrefix)) {
    const rt::Value& wanted = reference.get(name);
    if (!vars.exists(name)) {
      if (!defaults.exists(name)) notices.push_back(file_name + ": no " + name + "; the edition's value is used");
    } else if (const rt::Value::Type held = vars.get(name).type(); held != wanted.type()) {
      notices.push_back(file_name + ": " + name + " is " + rt::type_name(held) + ", not " +
                        rt::type_name(wanted.type()) + "; the edition's value is used");
    } else if (!allowed(name, vars.get(name))) {
      notices.push_back(file_name + ": " + name + " " + shown(vars.get(name)) +
                        " is not a value it takes; the edition's value is used");
    } else {
      continue;
    }
    vars.declare(name, wanted);
  }
}

// The file's settings (MMEM*) taken into settings. Any other variable it holds (another
// program's or an older edition's working variable) is left out, and named in notices that
// fit the message row.
void take_settings(const std::string& file_name, const rt::Variables& file, rt::Variables& settings,
                   std::vector<std::string>& notices) {
  constexpr std::size_t kRowWidth = 75;
  const std::string intro = file_name + ": not settings, ignored:";
  std::string notice;
  for (const std::string& name : file.names_with_prefix("")) {
    if (name.starts_with(kPrefix)) {
      settings.declare(name, file.get(name));
      continue;
    }
    if (!notice.empty() && notice.size() + 1 + name.size() > kRowWidth) notices.push_back(std::exchange(notice, {}));
    notice += (notice.empty() ? intro : std::string()) + " " + name;
  }
  if (!notice.empty()) notices.push_back(notice);
}

}  // namespace

std::vector<std::string> load_settings(const fs::path& folder) {
  auto& vars = rt::globals();
  const rt::Variables defaults = start_defaults();
  for (const char* name : {"MMEMIMPWIN", "MMEMDIRWIN", "MMEMDOS"}) vars.declare(name, defaults.get(name));

  std::vector<std::string> notices;
  if (!present(settings_file(folder, "MEM"))) move_quietly(settings_file(folder, "RES"), settings_file(folder, "MEM"));
  take_replacement(folder, notices);

  const fs::path file = settings_file(folder, "MEM");
  if (!present(file))
    throw SettingsError("the settings file LIQMEMOR.MEM is not in " + folder.string() +
                        ", nor the edition's template LIQMEMOR.RES to make it from");
  std::string error;
  rt::Variables held;
  if (!rt::restore_memfile(file, held, error)) throw SettingsError(error);
  rt::Variables settings;
  take_settings(file.filename().string(), held, settings, notices);
  mend_settings(file.filename().string(), settings, notices);
  for (const std::string& name : settings.names_with_prefix(kPrefix)) vars.declare(name, settings.get(name));
  vars.declare("MMEMEJER", kEditionYear);
  return notices;
}

std::string save_settings(const std::vector<std::string>& changed, const fs::path& folder) {
  std::string error;
  if (!rt::update_memfile(settings_file(folder, "MEM"), rt::globals(), kPrefix, changed, error)) return error;
  return {};
}

}  // namespace taxelia
