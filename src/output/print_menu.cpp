/*
 * Runs the print menu: LIQIMPRE sets the shared global variables the options read, then loops
 * drawing the menu, reading a choice with F_OPCION and handing it to that option's routine until
 * F_OPCION returns false, when every record lock is dropped. Options 6 and 7 both go to
 * batch_output, differing only in its internet flag. Option 8 ends the loop by throwing
 * rt::ProgramExit after closing every table area. Choices 2 and 3 are drawn but left out of
 * F_OPCION's list, so the switch never sees them.
 */
#include "output/print_menu.h"

#include <string>

#include "output/print_menu_parts.h"
#include "shell/prompts.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/system/exit.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/locking.h"
#include "shell/menus.h"
#include "shell/model_catalogue.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

constexpr int kPrintExitCode = 2;  // the launcher prints the plain-paper batch and starts again

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

// MINTERNET is blanked on each drawing because batch_output sets it to "+" for option 6 and
// nothing else clears it. The eight options go two rows apart, rows 6 to 20.
void show_print_menu() {
  vars().set("MINTERNET", " ");
  areas().select(kDeclarantArea);
  vars().set("MMENSAJE", "");
  show_caption(" 2.- IMPRESION DE DECLARACIONES ");
  // Choices 2 and 3 keep their places, empty.
  int row = 6;
  for (const char* option : {"[1] Cambiar Estado de Impresión", "[2] ", "[3] ", "[4] Certificados de Retenciones",
                             "[5] Modelos en Disquete", "[6] Modelos para Internet",
                             "[7] Preparación Papel Blanco en Láser", "[8] Impresión Papel Blanco en Láser"}) {
    screen().write(row, 17, rt::cp(option));
    row += 2;
  }
}

// Option 8: ends the program so that the launcher prints what option 7 prepared.
void print_plain_paper() {
  show_caption(" 2.8.- IMPRESION EN PAPEL BLANCO ");
  if (ask_answer(rt::cp("¿ IMPRIMIR ?  [ ] [-] Salir  CONECTE IMPRESORA LASER"), "MCORRECTO", " -", kAnswerCol) ==
      "-")
    return;
  show_message("IMPRIMIENDO PAPEL BLANCO EN IMPRESORA LASER ...");
  rt::console().screen().set_cursor(5, 0);
  // Every area is closed before the throw, since the throw leaves the menu loop without the unlock
  // of the normal way out.
  areas().close_all();
  throw rt::ProgramExit{kPrintExitCode};
}

// Option 5: the model picker for the diskette, then the diskette of its model.
void diskette() {
  show_caption(" 2.5.- MODELOS EN DISQUETE ");
  vars().set("MMODELO", "   ");
  vars().set("MCLASE", "");
  vars().set("MAREA", kDeclarantArea);
  vars().set("MPERIODO", "");
  F_MODELO();
  // A picker answer of "-" skips the diskette; F_CIERRA runs either way.
  if (vars().text("MMODELO") != "-") run_or_not_available(model_entry(vars().text("MMODELO")).hooks.diskette);
  F_CIERRA();
}

// Option 4: the certificates of every model that issues them, in the catalogue's order (the
// payees' before the landlords').
void certificates() {
  // Set by any model with a certificates hook, so "not available" is shown once, and only when no
  // model has one.
  bool any = false;
  for (const ModelEntry& model : catalogue().entries())
    if (model.hooks.certificates != nullptr) {
      any = true;
      model.hooks.certificates();
    }
  if (!any) not_available();
}

}  // namespace

void show_caption(std::string_view caption) {
  restore_menu_background();
  F_CENTRA(3, 1, 78, caption);
}

void LIQIMPRE() {
  // Range 0 to 999 takes in every declarant by default.
  vars().set("MRENTAINI", 0);
  vars().set("MRENTAFIN", 999);
  vars().set("MCANTIDAD", 0);
  vars().set("MCANTIDEC", 0);
  vars().set("MTOTHOJAS", 0);
  vars().set("MFIN", "NO");
  vars().set("M_ULTIMA_T", 0);
  for (const char* name : {"MINTERNET", "M_COPIA", "M_COPIA_P", "MCORRECTO"}) vars().set(name, " ");
  for (;;) {
    show_print_menu();
    // A false return leaves the menu with every lock released.
    if (!F_OPCION("145678-")) {
      areas().unlock_all();
      return;
    }
    const char choice = vars().text("MOPCION").front();
    restore_menu_background();
    switch (choice) {
      case '1': change_print_state(); break;
      case '4': certificates(); break;
      case '5': diskette(); break;
      case '6': batch_output(true); break;
      case '7': batch_output(false); break;
      case '8': print_plain_paper(); break;
      default: break;
    }
  }
}

}  // namespace taxelia
