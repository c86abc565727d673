#pragma once
// How the print command gets the port's output: the environment variable TAXELIA_PRINT_MODE,
// "text" (the default: UTF-8 text with form feeds) or "raw" (a raw printer: the CP850 bytes
// and the printer's control codes as the program writes them).
#include <optional>
#include <string>

namespace taxelia {

// Sets the printer's mode from the environment; the message for the operator when the
// variable holds neither value.
std::optional<std::string> apply_print_mode();

}  // namespace taxelia
