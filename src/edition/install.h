#pragma once
// Laying the edition's files into an office folder: a fresh installation, or a new edition
// over an older one (the templates then drive the migration at the next start).
#include <filesystem>
#include <string>

namespace taxelia {

// Creates the folder when needed and writes the edition's templates into it. The office's
// own settings file and data are never touched. False with the reason in error.
[[nodiscard]] bool install_edition(const std::filesystem::path& folder, std::string& error);

}  // namespace taxelia
