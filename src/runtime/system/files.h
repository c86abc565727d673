#pragma once
// Whole files read at once.
#include <filesystem>
#include <string>

namespace rt {

// The bytes of a file, read at once; false with the system's reason in error when it cannot
// be read.
bool read_file(const std::filesystem::path& file, std::string& bytes, std::string& error);

}  // namespace rt
