#include "shell/text_view.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "runtime/system/command.h"
#include "runtime/system/files.h"
#include "runtime/system/paths.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

// The office's files are CP850, as its printers take them; a viewer of this system's terminal
// reads UTF-8. The viewer is given a UTF-8 copy under the file's own name in a private folder,
// removed when the viewer ends. Without a copy (the folder or file cannot be made) the viewer
// gets the file itself.
class ViewerCopy {
 public:
  explicit ViewerCopy(const fs::path& original) : path_(original) {
    std::string pattern = (fs::temp_directory_path() / "taxelia-view-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    std::string bytes, error;
    const bool read = rt::read_file(original, bytes, error);
    const fs::path copy = folder_ / original.filename();
    std::ofstream out(copy, std::ios::binary);
    out << rt::to_utf8(bytes);
    if (read && out.flush()) path_ = copy;
  }
  ~ViewerCopy() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  ViewerCopy(const ViewerCopy&) = delete;
  ViewerCopy& operator=(const ViewerCopy&) = delete;

  const fs::path& path() const { return path_; }
  const fs::path& folder() const { return folder_; }

 private:
  fs::path path_;
  fs::path folder_;
};

}  // namespace

void show_text_file(std::string_view file_name, rt::ViewArea area) {
  std::string error;
  try {
    const auto path = rt::dos_path(file_name);
    // A viewer command that names no program of this system (a setting brought from another
    // one) is not tried: the built-in viewer shows the file at once.
    const std::string command = rt::alltrim(rt::globals().text("MMEMDIRWIN"));
    if (rt::command_runnable(command)) {
      const ViewerCopy copy(path);
      if (rt::run_command(command, {copy.path().string()}, copy.folder()).started) return;
    }
    if (rt::view_file(path, area, error)) return;
  } catch (const rt::PathError& e) {
    error = e.what();
  }
  warn(error);
}

}  // namespace taxelia
