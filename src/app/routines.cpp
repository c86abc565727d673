#include "app/routines.h"

#include "declarants/declaration_menu.h"
#include "shell/menus.h"

namespace taxelia {

void connect_routines() {
  connect_routine("LIQENTRA", [] { LIQENTRA(); });
}

}  // namespace taxelia
