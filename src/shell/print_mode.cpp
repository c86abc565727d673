/*
 * Switches the shared printer between text and raw output from TAXELIA_PRINT_MODE, and returns a
 * message for the operator for any other value.
 */
#include "shell/print_mode.h"

#include <cstdlib>
#include <string_view>

#include "runtime/printer/printer.h"

namespace taxelia {

std::optional<std::string> apply_print_mode() {
  const char* configured = std::getenv("TAXELIA_PRINT_MODE");
  // An unset variable counts as empty, which selects text.
  const std::string_view mode = configured != nullptr ? configured : "";
  if (mode.empty() || mode == "text") {
    rt::printer().set_raw(false);
  } else if (mode == "raw") {
    rt::printer().set_raw(true);
  } else {
    return "la variable TAXELIA_PRINT_MODE vale \"" + std::string(mode) + "\"; debe ser text o raw";
  }
  return std::nullopt;
}

}  // namespace taxelia
