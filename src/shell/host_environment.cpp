/*
 * The print mode is checked first, so an unusable value returns its message before the print
 * command or diskette folder is set.
 */
#include "shell/host_environment.h"

#include <cstdlib>
#include <string_view>

#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"

namespace taxelia {
namespace {

// The variable's value; empty when it is not set.
std::string_view environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and one set to empty read alike, so an empty TAXELIA_PRINT_MODE means text
  // and an empty command means "lp".
  return value != nullptr ? value : "";
}

}  // namespace

std::optional<std::string> apply_host_environment() {
  const std::string_view mode = environment("TAXELIA_PRINT_MODE");
  if (mode.empty() || mode == "text") {
    rt::printer().set_raw(false);
  } else if (mode == "raw") {
    rt::printer().set_raw(true);
  } else {
    return "la variable TAXELIA_PRINT_MODE vale \"" + std::string(mode) + "\"; debe ser text o raw";
  }
  const std::string_view command = environment("TAXELIA_PRINT_COMMAND");
  rt::set_print_command(std::string(command.empty() ? "lp" : command));
  rt::set_diskette_folder(environment("TAXELIA_DRIVE_A"));
  return std::nullopt;
}

}  // namespace taxelia
