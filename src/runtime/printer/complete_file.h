#pragma once
// A file the program writes for the office whole, at once (a command file, an error file),
// through the print file's way of taking a name: written without a name (or under a hidden
// one) and named only once complete, so that a workstation stopped while writing it never
// leaves an empty or partial file under its name, and the file it replaces stays until then.
#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

// Writes bytes as the file, replacing one of that name when complete. False with the reason in
// error; the name then keeps what it held before.
[[nodiscard]] bool write_complete_file(const std::filesystem::path& file, std::string_view bytes, std::string& error);

}  // namespace rt
