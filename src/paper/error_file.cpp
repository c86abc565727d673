/*
 * Locates, writes and removes a return's plain-paper error file, reporting failures through a
 * failure string instead of exceptions.
 */
#include "paper/error_file.h"

#include <string>
#include <system_error>

#include "runtime/printer/complete_file.h"
#include "runtime/system/paths.h"

namespace taxelia {
namespace fs = std::filesystem;

fs::path error_file_path(const fs::path& working_folder, std::string_view model, std::string_view number) {
  return rt::find_in(working_folder, "PDF/" + std::string(model) + "ERROR." + std::string(number));
}

bool write_error_file(const fs::path& file, const std::vector<std::string>& lines, std::string& failure) {
  std::error_code ec;
  // The folder is created first, since writing into a missing folder would fail.
  fs::create_directories(file.parent_path(), ec);
  if (ec) {
    failure = "could not create the folder " + file.parent_path().string() + ": " + ec.message();
    return false;
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return rt::write_complete_file(file, text, failure);
}

bool remove_error_file(const fs::path& file, std::string& failure) {
  std::error_code ec;
  // std::filesystem::remove reports no error for a file that is not there, so an absent file
  // counts as removed.
  fs::remove(file, ec);
  if (ec) failure = "could not remove " + file.string() + ": " + ec.message();
  return !ec;
}

}  // namespace taxelia
