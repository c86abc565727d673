/*
 * Runs the maintenance operation chosen on the menu: the option text in MOPCION is matched against
 * a fixed table of option strings and functions, and the match is run before MMENSAJE is cleared.
 */
#include "maintenance/maintenance.h"

#include <string>
#include <string_view>

#include "maintenance/maintenance_options.h"
#include "runtime/value/variables.h"

namespace taxelia {
namespace {

struct Operation {
  std::string_view option;
  void (*run)();
};

constexpr Operation kOperations[] = {
    {"1", restore_indexes},
    {"2", delete_declaration},
    {"3", edit_configuration},
    {"4", change_period},
    {"5", prepare_period_data},
};

}  // namespace

void ENTRAMAN() {
  auto& vars = rt::globals();
  const std::string option = vars.text("MOPCION");
  for (const Operation& operation : kOperations)
    if (operation.option == option) operation.run();
  vars.set("MMENSAJE", "");
}

}  // namespace taxelia
