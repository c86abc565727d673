#pragma once
// What the program takes from its environment at start-up and hands to the runtime:
//   TAXELIA_PRINT_MODE     how the print command gets the port's output: "text" (the default:
//                          UTF-8 text with form feeds) or "raw" (a raw printer: the CP850
//                          bytes and the printer's control codes as the program writes them);
//   TAXELIA_PRINT_COMMAND  the command print jobs are handed to (default "lp");
//   TAXELIA_DRIVE_A        the folder that stands for drive A: (default ROOT/DISKETTE).
#include <optional>
#include <string>

namespace taxelia {

// The program's name, as the operator's messages give it.
inline constexpr const char* kProgramName = "TAXELIA-22";

// Sets the printer and the drive from the environment; the message for the operator when a
// variable holds a value the program cannot use.
std::optional<std::string> apply_host_environment();

}  // namespace taxelia
