#include "shell/text_view.h"

#include <string>

#include "runtime/system/command.h"
#include "runtime/system/paths.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {

void show_text_file(std::string_view file_name, rt::ViewArea area) {
  std::string error;
  try {
    const auto path = rt::dos_path(file_name);
    const rt::CommandResult viewer = rt::run_command(rt::alltrim(rt::globals().text("MMEMDIRWIN")), {path.string()});
    if (viewer.started || rt::view_file(path, area, error)) return;
  } catch (const rt::PathError& e) {
    error = e.what();
  }
  warn(error);
}

}  // namespace taxelia
