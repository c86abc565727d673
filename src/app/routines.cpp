#include "app/routines.h"

#include "declarants/declaration_menu.h"
#include "declarants/declaration_menu_models.h"
#include "listings/listings.h"
#include "maintenance/maintenance.h"
#include "models/withholding/withholding.h"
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
  connect_entry_routines({{"111", M111}, {"115", M115}, {"123", M123}});
}

}  // namespace taxelia
