#pragma once
// The options of the print menu, each in a file of its own.
#include <string_view>

namespace taxelia {

// Option 1: the print state of single declarations.
void change_print_state();
// Options 6 (internet files) and 7 (plain-paper preparation).
void batch_output(bool internet);

// The menu background with a caption centred on row 3.
void show_caption(std::string_view caption);

}  // namespace taxelia
