/*
 * Connects six routine names to the functions that run them, so the shell's menus can start the
 * declaration menu and the other routines by name.
 */
#include "app/routines.h"

#include "declarants/declaration_menu.h"
#include "listings/listings.h"
#include "maintenance/maintenance.h"
#include "output/direct_output.h"
#include "output/print_menu.h"
#include "shell/menus.h"

namespace taxelia {

void connect_routines() {
  connect_routine("LIQENTRA", [] { LIQENTRA(); });
  connect_routine("ENTRALIS", ENTRALIS);
  connect_routine("ENTRAMAN", ENTRAMAN);
  connect_routine("LIQIMPRE", LIQIMPRE);
  connect_routine("IMPDIREC", IMPDIREC);
  connect_routine("VISUAERR", VISUAERR);
}

}  // namespace taxelia
