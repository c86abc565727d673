#pragma once
// Showing a listing or view written to a text file: with the office's viewer command (setting
// MMEMDIRWIN), or in the program's own viewer when that command cannot be run.
#include <string_view>

#include "runtime/system/viewer.h"

namespace taxelia {

// Runs the trimmed viewer command with the file's name and waits for it; when the command
// cannot be started, the file is shown in the given area of the screen (Esc leaves). A file
// that cannot be read is reported on the message row.
void show_text_file(std::string_view file_name, rt::ViewArea area = {});

}  // namespace taxelia
