#include "runtime/system/paths.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <system_error>

#include "runtime/text/strings.h"

namespace rt {
namespace fs = std::filesystem;
namespace {

fs::path g_working;  // empty: the current directory
fs::path g_root;     // empty: the working folder's parent

fs::path absolute_folder(const fs::path& folder) {
  fs::path out = fs::absolute(folder).lexically_normal();
  if (!out.has_filename() && out != out.root_path()) out = out.parent_path();  // "/x/TAXEL22/"
  return out;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

bool same_ignoring_case(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

// The entry of folder whose name equals part whatever the case; the exact name first, then
// the first in name order so that the choice does not depend on the directory's order.
std::optional<std::string> find_entry(const fs::path& folder, const std::string& part) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(folder / part, ec))) return part;
  std::optional<std::string> found;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (same_ignoring_case(name, part) && (!found || name < *found)) found = std::move(name);
  }
  return found;
}

fs::path resolve(const fs::path& base, std::string_view relative, std::string_view shown_name) {
  fs::path out = base;
  bool looking = true;  // until a part is missing, later parts cannot exist either
  for (std::size_t pos = 0; pos <= relative.size();) {
    std::size_t end = pos;
    while (end < relative.size() && !is_separator(relative[end])) ++end;
    const std::string part(relative.substr(pos, end - pos));
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..")
      throw PathError("the file name \"" + std::string(shown_name) + "\" may not go up a folder with \"..\"");
    const auto found = looking ? find_entry(out, part) : std::nullopt;
    looking = found.has_value();
    out /= found.value_or(part);
  }
  return out;
}

}  // namespace

void set_working_folder(const fs::path& folder) { g_working = absolute_folder(folder); }

fs::path working_folder() { return g_working.empty() ? absolute_folder(fs::current_path()) : g_working; }

void set_root_folder(const fs::path& folder) { g_root = folder.empty() ? fs::path() : absolute_folder(folder); }

fs::path root_folder() { return g_root.empty() ? working_folder().parent_path() : g_root; }

fs::path diskette_folder() {
  const char* drive = std::getenv("TAXELIA_DRIVE_A");
  return drive != nullptr && *drive != '\0' ? absolute_folder(drive) : root_folder() / "DISKETTE";
}

fs::path find_in(const fs::path& base, std::string_view relative) { return resolve(base, relative, relative); }

fs::path dos_path(std::string_view name) {
  std::string text = alltrim(name);
  if (text.empty()) throw PathError("an empty file name names no file");
  if (text.size() >= 2 && text.back() == '.' && !is_separator(text[text.size() - 2]) && text[text.size() - 2] != '.' &&
      text[text.size() - 2] != ':')
    text.pop_back();  // "CE2022.": a name without extension
  std::string_view rest = text;
  fs::path base;
  if (rest.size() >= 2 && rest[1] == ':') {
    switch (upper(rest.substr(0, 1))[0]) {
      case 'A': base = diskette_folder(); break;
      case 'C': base = root_folder(); break;
      default: throw PathError("the file name \"" + text + "\" names an unknown drive");
    }
    rest.remove_prefix(2);
  } else if (!rest.empty() && is_separator(rest[0])) {
    base = root_folder();
  } else {
    base = working_folder();
  }
  return resolve(base, rest, text);
}

}  // namespace rt
