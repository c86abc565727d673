#pragma once
// The informative listings of the main menu's option 3: the declarations of one model and
// period by state (unfinished, pending printing, printed, all of them) and the control panel of
// the returns every declarant files in the current period. They go to the printer, or to a
// text file shown with the office's viewer when the settings send printing to a file
// (MMEMIMPWIN "+").
#include <string>
#include <string_view>
#include <vector>

#include "declarants/declaration_menu_models.h"

namespace taxelia {

// The listing dialog for MOPCION "1" to "5": model (listings 1 to 4), range of declarant
// numbers, order (control panel), confirmation, then the listing. Whatever way it ends the
// table set is restored and the declarant table (area 2) is left selected.
void ENTRALIS();

// One line of listings 1 to 4 (MOPCION "4" is the listing of every state), opening a page
// when the current one is full. Expects MNUMERO, MESTADO and the page globals (MLIN,
// MCONTALINEA, MPAGINA, MTITULO, MMODELO, MPERIODO, MFECHA) set and the output open; for model
// 190 the declarant record current in area 2.
void LISTAUTI();

// The control panel for the declarants MRENTAINI..MRENTAFIN, by name when MORDEN is "+",
// otherwise by number; the order of the declarant table is left as it was.
void CONTROL();

// The returns a declarant must file in the current period, one box each on the control panel,
// in the order of the catalogue. The annual returns come at the year's end.
std::vector<std::string_view> returns_due(const ObligationLetters& letters, bool year_end);

// The forecast of forms that ends the control panel, from the counters A_PREVI (one per model
// of the catalogue, in the order of the office's list of models); a counter of zero is left out.
void print_forecast();

}  // namespace taxelia
