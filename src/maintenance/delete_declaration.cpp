// "[2] Eliminar una Declaración": one declaration of a declarant marked deleted in its
// declaration table. Nothing else goes: the declarant's payees, landlords, third parties and
// operators and its declarations of other periods and models stay.
#include <string>

#include "maintenance/maintenance_options.h"
#include "maintenance/maintenance_prompts.h"
#include "output/declaration_lookup.h"
#include "shell/prompts.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"
#include "shell/model_catalogue.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

constexpr int kCaptionRow = 5;
constexpr int kRefusalCol = 40;
constexpr const char* kNotActivated = " ¡ DECLARACION NO ACTIVADA ! ";

void forget_current_declarant() {
  vars().set("MNUMERO", 0);
  vars().set("MNOMBRE", std::string(35, ' '));
  vars().set("MREGISLIS", 0);
  vars().set("MREGIS", 0);
  for (const char* letters : {"MRETENCION", "MFRACCIONA", "MIVA", "MSOCIEDAD"}) vars().set(letters, "");
}

// The declarant to work on, picked and reserved; false when the operator left ("-") or asked
// for a new declarant ("+"), which has no declaration to delete.
bool pick_declarant() {
  vars().set("MMENSAJE", " ELIJA LA EMPRESA DE TRABAJO");
  const std::string answer = F_RENTA();
  if (answer != "-" && answer != "+") return true;
  vars().set("MNUMERO", 0);
  vars().set("MMENSAJE", "");
  return false;
}

// The chosen model's declaration of the declarant, current in its declaration table (MAREA),
// with MPERIODO adjusted to the period the declarant files the model in; nullptr when there is
// none. A model whose state is kept on the declarant has no declaration record of its own, so
// it never has one to delete.
rt::Table* find_chosen_declaration() {
  if (keeps_state_in_declarant(vars().text("MMODELO"))) return nullptr;
  return find_declarant_declaration(vars().text("MPERIODO"));
}

// Asks the model until the operator leaves ("-", false) or names one whose declaration the
// declarant has.
bool choose_declaration() {
  for (;;) {
    rt::console().screen().write(kCaptionRow, 1, std::string(78, ' '));
    F_MODELO();
    if (vars().text("MMODELO") == "-") return false;
    const bool found = find_chosen_declaration() != nullptr;
    show_declaration_period(vars().text("MMODELO"));
    if (found) return true;
    notice(rt::cp(kNotActivated), kRefusalCol);
  }
}

// Marks the chosen declaration deleted under its record lock; false when it is no longer there
// (another workstation deleted it while the operator was asked).
bool erase_chosen_declaration() {
  rt::Table* declaration = find_chosen_declaration();
  if (declaration == nullptr) return false;
  areas().select(static_cast<int>(vars().number("MAREA")));
  RECLOCK(0);
  const bool present = !declaration->deleted();
  if (present) declaration->delete_record();
  declaration->unlock();
  return present;
}

}  // namespace

void delete_declaration() {
  F_CENTRA(3, 1, 78, " 4.2.- ELIMINAR UNA DECLARACION ");
  forget_current_declarant();
  if (!pick_declarant()) return;
  show_lines(8, {"¡ ATENCION ! con esta opción se elimina", "             del fichero la Declaración",
                 "             del modelo que especifique.", "             ", "             "});
  if (choose_declaration() && confirm_continue("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir ")) {
    show_message("PROCESANDO . . .");
    if (!erase_chosen_declaration()) notice(rt::cp(kNotActivated), kRefusalCol);
    flush_if_asked();
  }
  release_declarant();
  F_CIERRA();
}

}  // namespace taxelia
