/*
 * Runs the main menu and routes its choices to routines registered by name: connect_routine stores
 * a routine and run_routine throws for a name never connected. main_menu redraws four options over
 * the saved background, reads MOPCION with F_OPCION and dispatches; choices 1 and 2 reset the
 * globals their routines read before running LIQENTRA or LIQIMPRE, 3 and 4 open sub-menus that
 * pass every choice to ENTRALIS or ENTRAMAN, and "-" leaves only after a confirmation.
 */
#include "shell/menus.h"

#include <map>
#include <stdexcept>
#include <string>

#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/title_screen.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// std::less<> lets find and contains take a string_view without building a string; connecting a
// name twice keeps the later routine.
std::map<std::string, std::function<void()>, std::less<>>& routines() {
  static std::map<std::string, std::function<void()>, std::less<>> table;
  return table;
}

// One sub-menu of the main menu: shown and asked until "-"; each other choice restores the
// background and runs the routine with the choice in MOPCION.
void sub_menu(std::string_view caption, std::initializer_list<const char*> options, std::string_view choices,
              std::string_view routine) {
  for (;;) {
    vars().set("MMENSAJE", "");
    show_menu(caption, options);
    if (!F_OPCION(choices)) return;
    restore_menu_background();
    run_routine(routine);
  }
}

// "[1] Preparar Declaraciones": pick a declarant (or create one) and work on its
// declarations, until the picker is left.
void prepare_declarations() {
  // MNUMERO is zeroed once, not on each pass, so what a pass leaves in it is still there on the
  // next.
  vars().set("MNUMERO", 0);
  for (;;) {
    vars().set("MOPCION", "1");
    vars().set("MNOMBRE", std::string(35, ' '));
    vars().set("MREGISLIS", 0);
    vars().set("MREGIS", 0);
    // set throws for a name never declared, so these globals must already exist holding text or
    // NIL.
    for (const char* letters : {"MRETENCION", "MFRACCIONA", "MIVA", "MSOCIEDAD"}) vars().set(letters, "");
    vars().set("MMENSAJE", "(+) Alta ");
    restore_menu_background();
    F_CENTRA(3, 1, 78, " 1.- PREPARAR DECLARACIONES ");
    // F_RENTA answering "-" means the picker was left, which ends the loop back to the main menu.
    if (F_RENTA() == "-") return;
    run_routine("LIQENTRA");
  }
}

// "[2] Imprimir Declaraciones".
void print_declarations() {
  vars().set("MNUMERO", 0);
  vars().set("MNOMBRE", std::string(35, ' '));
  vars().set("MMENUDECLA", " ");
  vars().set("MREGIS", 0);
  vars().set("MREGISLIS", 0);
  vars().set("MMENSAJE", rt::cp(" ¡ NO HAY EMPRESA ACTIVADA !"));
  restore_menu_background();
  run_routine("LIQIMPRE");
}

// " SALIR DEL PROGRAMA ": true when the operator confirms with "+".
bool confirm_exit() {
  // Confirm mode is off while the answer is read, and restore_confirm puts it back.
  rt::getlist().set_confirm(false);
  F_LIQTITUL();
  draw_menu_frames();
  F_CENTRA(3, 1, 78, " SALIR DEL PROGRAMA ");
  alert();
  vars().set("MOPCION", " ");
  show_message(rt::cp("¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"));
  F_GET(kMessageRow, kAnswerCol, "MOPCION", "#", {}, [] { return F_MENU(vars().text("MOPCION"), "+-"); });
  rt::getlist().read();
  restore_confirm();
  // Any answer but "+" returns to the main menu.
  return vars().text("MOPCION") == "+";
}

}  // namespace

void show_menu(std::string_view caption, std::initializer_list<const char*> options) {
  restore_menu_background();
  F_CENTRA(3, 1, 78, caption);
  // Options go on every second row from 8: four options take rows 8, 10, 12 and 14.
  int row = 8;
  for (const char* option : options) {
    rt::console().screen().write(row, 17, rt::cp(option));
    row += 2;
  }
}

void connect_routine(std::string_view name, std::function<void()> routine) {
  routines()[std::string(name)] = std::move(routine);
}

void run_routine(std::string_view name) {
  const auto it = routines().find(name);
  if (it == routines().end()) throw std::logic_error("routine " + std::string(name) + " was never connected");
  it->second();
}

bool routine_connected(std::string_view name) { return routines().contains(name); }

// A null routine shows the not-available notice instead.
void run_or_not_available(void (*work)()) {
  if (work != nullptr)
    work();
  else
    not_available();
}

void not_available() {
  warn(rt::cp("Esta opción aún no está disponible. Pulse cualquier tecla . . ."));
  rt::console().inkey();
  clear_message();
}

void main_menu() {
  for (;;) {
    show_menu(" MENU DE TAXELIA-22 ", {"[1] Preparar Declaraciones", "[2] Imprimir Declaraciones",
                                       "[3] Listados Informativos", "[4] Mantenimiento de Ficheros"});
    // The return of F_OPCION is ignored; a choice matching no branch just redraws the menu.
    F_OPCION("1234-");
    const std::string choice = vars().text("MOPCION");
    if (choice == "1") {
      prepare_declarations();
    } else if (choice == "2") {
      print_declarations();
    } else if (choice == "3") {
      sub_menu(" 3.- LISTADOS INFORMATIVOS ",
               {"[1] De Declaraciones Inacabadas", "[2] De Declaraciones Pendientes de Imprimir",
                "[3] De Declaraciones Impresas", "[4] Total de Declarantes", "[5] Cuadro de Control"},
               "12345-", "ENTRALIS");
    } else if (choice == "4") {
      sub_menu(" 4.- MANTENIMIENTO DE FICHEROS ",
               {"[1] Restaurar Indices", "[2] Eliminar una Declaración", "[3] Configuraciones",
                "[4] Cambio de Período", "[5] Preparar Datos Período"},
               "12345-", "ENTRAMAN");
    } else if (choice == "-") {
      if (confirm_exit()) return;
    }
  }
}

}  // namespace taxelia
