#include "shell/settings.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>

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

}  // namespace

void load_settings(const fs::path& folder) {
  auto& vars = rt::globals();
  vars.set("MMEMIMPWIN", "+");
  vars.set("MMEMDIRWIN", rt::padr("C:\\WINDOWS\\NOTEPAD", kViewerWidth));
  vars.set("MMEMDOS", "+");

  if (!present(settings_file(folder, "MEM"))) move_quietly(settings_file(folder, "RES"), settings_file(folder, "MEM"));
  if (present(settings_file(folder, "POS"))) {
    move_quietly(settings_file(folder, "MEM"), settings_file(folder, "NEG"));
    move_quietly(settings_file(folder, "POS"), settings_file(folder, "MEM"));
  }

  const fs::path file = settings_file(folder, "MEM");
  if (!present(file))
    throw SettingsError("the settings file LIQMEMOR.MEM is not in " + folder.string() +
                        ", nor the edition's template LIQMEMOR.RES to make it from");
  std::string error;
  if (!rt::restore_memfile(file, vars, error)) throw SettingsError(error);
  vars.set("MMEMEJER", kEditionYear);
}

std::string save_settings(const std::vector<std::string>& changed, const fs::path& folder) {
  std::string error;
  if (!rt::update_memfile(settings_file(folder, "MEM"), rt::globals(), kPrefix, changed, error)) return error;
  return {};
}

}  // namespace taxelia
