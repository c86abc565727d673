/*
 * Drives a declarant's declaration menu. LIQENTRA first sends a new declarant through the cover
 * data, then loops showing the nine options and dispatching the chosen one. When F_OPCION fails it
 * releases the declarant and all locks. Options 3 to 8 share returns, which picks the models from
 * the obligation letters and the period.
 */
#include "declarants/declaration_menu.h"

#include <cstdint>
#include <iterator>
#include <string>

#include "declarants/cover_data.h"
#include "declarants/declaration_menu_models.h"
#include "declarants/regime.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/locking.h"
#include "shell/menus.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {


rt::Variables& vars() { return rt::globals(); }

void centre_caption(const char* caption) { F_CENTRA(3, 1, 78, caption); }

void cover_data() {
  centre_caption(" 1.1.- DATOS DE CARATULA ");
  ENTRACAR();
}

void regime() {
  centre_caption(" 1.2.- DETERMINAR REGIMEN ");
  ENTRAREG();
}

// Choices 3 to 8: the entry routine of every return the declarant's letters call for. The
// annual returns come at the year's end (fourth quarter or December).
void returns() {
  const auto& v = vars();
  const ObligationLetters letters{v.text("MRETENCION"), v.text("MFRACCIONA"), v.text("MIVA"), v.text("MSOCIEDAD")};
  const bool year_end = v.text("MMEMTRIM") == "4T" || v.text("MMEMMES") == "12";
  // The first character of MOPCION ('3' to '8') selects the return, together with the letters and
  // whether it is year end.
  for (const ModelRun& run : models_to_run(v.text("MOPCION").front(), letters, year_end)) run_entry_routine(run);
}

// A choice of the menu: its line (shown at column 17, two rows apart from row 5) and its work.
struct MenuOption {
  const char* line;
  void (*run)();
};

constexpr MenuOption kOptions[] = {
    {"[1] Datos de Carátula", cover_data},
    {"[2] Determinar Régimen", regime},
    {"[3] Retenciones IRPF", returns},
    {"[4] Pagos Fraccionados", returns},
    {"[5] Liquidación I.V.A.", returns},
    {"[6] Sociedades", returns},
    {"[7] Operaciones con Terceros", returns},
    {"[8] Operaciones Intracomunitarias", returns},
    {"[9] Visualizar Errores PDF", [] { run_routine("VISUAERR"); }},
};

void show_declaration_menu() {
  restore_menu_background();
  show_declarant_line();
  centre_caption(" 1.- PREPARAR DECLARACIONES ");
  int row = 5;
  for (const MenuOption& option : kOptions) {
    // Nine options two rows apart from row 5 fill rows 5, 7, ..., 21.
    rt::console().screen().write(row, 17, rt::cp(option.line));
    row += 2;
  }
}

// Makes the declarant's record (MREGISLIS) current in the declarant table.
void go_to_declarant() {
  areas().select(kDeclarantArea);
  rt::Table& declarants = areas().current();
  const double recno = vars().number("MREGISLIS");
  // A record number outside 1..reccount leaves the table's position unchanged.
  if (recno >= 1 && recno <= declarants.reccount()) declarants.go_to(static_cast<std::uint32_t>(recno));
}

}  // namespace

void LIQENTRA() {
  auto& v = vars();
  v.set("MELIMINA", "-");
  v.set("MMODELO", "");
  if (v.number("MNUMERO") == 999) {
    restore_menu_background();
    cover_data();
    // MNUMERO 0 means the operator left without creating the declarant, so the menu is never
    // shown.
    if (v.number("MNUMERO") == 0) {
      v.set("MMENSAJE", "");
      return;
    }
  }
  v.set("MMENSAJE", "");
  for (;;) {
    show_declaration_menu();
    // When F_OPCION fails, the declarant's reservation and every lock are given back before
    // returning.
    if (!F_OPCION("123456789-")) {
      areas().select(kDeclarantArea);
      release_declarant();
      areas().unlock_all();
      return;
    }
    const int choice = v.text("MOPCION").front() - '1';
    // A character outside '1'..'9' gives an index outside kOptions and just redraws the menu; for
    // example, '-' gives '-' minus '1' = -4.
    if (choice < 0 || choice >= static_cast<int>(std::size(kOptions))) continue;
    go_to_declarant();
    restore_menu_background();
    show_declarant_line();
    v.set("MMENSAJE", "");
    kOptions[choice].run();
  }
}

}  // namespace taxelia
