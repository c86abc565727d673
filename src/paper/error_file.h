#pragma once
// The error file of a return printed on plain paper: PDF/<model>ERROR.<declarant number> in the
// working folder, where the declaration menu's error viewer looks for it. The folder and a file
// already there are found whatever the case of their names.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace taxelia {

std::filesystem::path error_file_path(const std::filesystem::path& working_folder, std::string_view model,
                                      std::string_view number);

// Writes the lines (CP850), each ended by CR LF, replacing the file; creates the folder when
// missing. False, with the reason in failure, when the file could not be written completely.
bool write_error_file(const std::filesystem::path& file, const std::vector<std::string>& lines, std::string& failure);

// Removes the file when it is there (a return printed after all has no errors left). False,
// with the reason in failure, when a file there could not be removed.
bool remove_error_file(const std::filesystem::path& file, std::string& failure);

}  // namespace taxelia
