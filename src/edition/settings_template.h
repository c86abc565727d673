#pragma once
// The settings an edition ships: the template LIQMEMOR.RES, which becomes the office's
// settings file LIQMEMOR.MEM on the first start of the program in a new folder.
#include <filesystem>
#include <string>

#include "runtime/value/variables.h"

namespace taxelia {

// Every setting with its first value: year and first periods of the edition, bell on, confirm
// mode off, colours on, underline cursor, 72-line pages, listings to a text file shown with
// the viewer "less" (which runs in the same terminal), no distributor line.
rt::Variables settings_template();

// Writes the template as LIQMEMOR.RES in folder, replacing one that is there. False with the
// reason in error when it cannot be written.
[[nodiscard]] bool write_settings_template(const std::filesystem::path& folder, std::string& error);

}  // namespace taxelia
