#include "runtime/system/paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include <system_error>

#include "runtime/text/strings.h"

namespace rt {
namespace fs = std::filesystem;
namespace {

fs::path g_working;  // empty: the current directory
fs::path g_working_parent;  // the working folder's parent, the root by default
fs::path g_root;     // empty: the working folder's parent
fs::path g_diskette;  // empty: ROOT/DISKETTE

fs::path absolute_folder(const fs::path& folder) {
  fs::path out = fs::absolute(folder).lexically_normal();
  if (!out.has_filename() && out != out.root_path()) out = out.parent_path();  // "/x/TAXEL22/"
  return out;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// A folder's path and a name in it, as text.
std::string inside(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  return path;
}

bool exists_as(const std::string& folder, const std::string& name) {
  struct stat info {};
  return ::lstat(inside(folder, name).c_str(), &info) == 0;
}

// The names in a folder ("." and ".." left out); none when it cannot be read.
std::vector<std::string> read_names(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  return names;
}

// What is remembered while a RememberedFolders lives: base and folder part of a name, as
// given, to the folder found.
struct Remembered {
  int holders = 0;
  std::unordered_map<std::string, fs::path> folders;
  // The names of the folders read for a name of another case, read once.
  std::unordered_map<std::string, std::vector<std::string>> names;
};
Remembered& remembered() {
  static Remembered memory;
  return memory;
}

// The names in a folder: read once while folders are remembered (`again` reads them anew),
// otherwise into scratch.
const std::vector<std::string>& folder_names(const std::string& folder, std::vector<std::string>& scratch,
                                             bool again = false) {
  Remembered& memory = remembered();
  if (memory.holders == 0) return scratch = read_names(folder);
  auto [it, added] = memory.names.try_emplace(folder);
  if (added || again) it->second = read_names(folder);
  return it->second;
}

// The entry of folder whose name equals part whatever the case: the exact name, then the
// upper-case one (the names the system gives), each a single look-up; only when neither
// exists is the folder read, once, taking the first match in name order so that the choice
// does not depend on the directory's order. The upper-case spelling sorts before every other
// spelling of the same letters, so trying it first keeps that order.
std::optional<std::string> find_entry(const std::string& folder, const std::string& part) {
  if (exists_as(folder, part)) return part;
  const std::string upper_part = upper(part);
  if (upper_part != part && exists_as(folder, upper_part)) return upper_part;
  const bool has_letters = std::any_of(part.begin(), part.end(), [](char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
  if (!has_letters) return std::nullopt;  // no other spelling of it can exist
  const auto first_match = [&](const std::vector<std::string>& names) {
    std::optional<std::string> found;
    for (const std::string& name : names)
      if (name.size() == part.size() && upper(name) == upper_part && (!found || name < *found)) found = name;
    return found;
  };
  std::vector<std::string> scratch;
  std::optional<std::string> found = first_match(folder_names(folder, scratch));
  // Names remembered from earlier in the operation: one found there that is gone since has
  // its folder read again.
  if (found && !exists_as(folder, *found)) found = first_match(folder_names(folder, scratch, true));
  return found;
}

// What becomes of the last part of a name.
enum class Last { Found, Created };

fs::path resolve_parts(const fs::path& base, std::string_view relative, std::string_view shown_name, Last last,
                       bool& looking);

// Each part of relative inside base, found whatever its case; a part that does not exist keeps
// its name. A created last part gets its upper-case name without looking at the folder.
fs::path resolve(const fs::path& base, std::string_view relative, std::string_view shown_name, Last last = Last::Found) {
  bool looking = true;  // until a part is missing, later parts cannot exist either
  Remembered& memory = remembered();
  const std::size_t split = relative.find_last_of("\\/");
  if (memory.holders == 0 || split == std::string_view::npos) return resolve_parts(base, relative, shown_name, last, looking);
  const std::string_view folder_part = relative.substr(0, split);
  std::string key = base.native();
  key += '\0';
  key += folder_part;
  auto it = memory.folders.find(key);
  if (it == memory.folders.end()) {
    fs::path folder = resolve_parts(base, folder_part, shown_name, Last::Found, looking);
    if (!looking) return resolve_parts(std::move(folder), relative.substr(split + 1), shown_name, last, looking);
    it = memory.folders.emplace(std::move(key), std::move(folder)).first;
  }
  return resolve_parts(it->second, relative.substr(split + 1), shown_name, last, looking);
}

fs::path resolve_parts(const fs::path& base, std::string_view relative, std::string_view shown_name, Last last,
                       bool& looking) {
  std::string out = base.native();  // made a path once, at the end
  for (std::size_t pos = 0; pos <= relative.size();) {
    std::size_t end = pos;
    while (end < relative.size() && !is_separator(relative[end])) ++end;
    const std::string part(relative.substr(pos, end - pos));
    pos = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..")
      throw PathError("the file name \"" + std::string(shown_name) + "\" may not go up a folder with \"..\"");
    if (last == Last::Created && pos > relative.size()) {
      out = inside(out, upper(part));
      break;
    }
    const auto found = looking ? find_entry(out, part) : std::nullopt;
    looking = found.has_value();
    out = inside(out, found.value_or(part));
  }
  return fs::path(std::move(out));
}

}  // namespace

RememberedFolders::RememberedFolders() { ++remembered().holders; }

RememberedFolders::~RememberedFolders() {
  if (--remembered().holders == 0) {
    remembered().folders.clear();
    remembered().names.clear();
  }
}

void set_working_folder(const fs::path& folder) {
  g_working = absolute_folder(folder);
  g_working_parent = g_working.parent_path();
}

fs::path working_folder() { return g_working.empty() ? absolute_folder(fs::current_path()) : g_working; }

void set_root_folder(const fs::path& folder) { g_root = folder.empty() ? fs::path() : absolute_folder(folder); }

fs::path root_folder() {
  if (!g_root.empty()) return g_root;
  return g_working.empty() ? working_folder().parent_path() : g_working_parent;
}

void set_diskette_folder(const fs::path& folder) { g_diskette = folder.empty() ? fs::path() : absolute_folder(folder); }

fs::path diskette_folder() { return g_diskette.empty() ? root_folder() / "DISKETTE" : g_diskette; }

fs::path find_in(const fs::path& base, std::string_view relative) { return resolve(base, relative, relative); }

namespace {

fs::path map_dos_name(std::string_view name, Last last) {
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
  return resolve(base, rest, text, last);
}

}  // namespace

fs::path dos_path(std::string_view name) { return map_dos_name(name, Last::Found); }

fs::path creation_path(std::string_view name) { return map_dos_name(name, Last::Created); }

}  // namespace rt
