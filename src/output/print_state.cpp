// Option 1 of the print menu: the print state of one declarant's declarations, model by model.
#include <cstdint>
#include <string>

#include "output/declaration_lookup.h"
#include "output/print_menu_parts.h"
#include "shell/prompts.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

constexpr int kNoticeCol = 40;
constexpr int kMarkAnswerCol = 54;

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

// The notice takes rows 8 to 13.
void show_warning_text() {
  int row = 8;
  for (const char* line : {"¡ ATENCION ! con esta opción se cambiará", "             el Estado de Impresión de las",
                           "             declaraciones acabadas de los", "             modelos que indique, para ser",
                           "             incluidas entre límites de la", "             preparación o impresión."})
    screen().write(row++, 17, rt::cp(line));
}

// One model of the declarant: its declaration's state shown and changed.
void change_one(const std::string& quarterly_key) {
  const std::string model = vars().text("MMODELO");
  // Null means the model's declaration was never activated for this declarant; otherwise the
  // holder is the declarant table itself or the declaration table of MAREA.
  rt::Table* holder = find_declarant_declaration(quarterly_key);
  show_declaration_period(model);
  if (holder == nullptr) {
    notice(rt::cp(" ¡ DECLARACION NO ACTIVADA ! "), kNoticeCol);
    return;
  }
  const std::string state = holder->get("ESTADO").text();
  // A blank state is unfinished and left alone; "+ " shows as printed, any other as pending.
  if (state == "  ") {
    notice(rt::cp(" ¡ DECLARACION INACABADA ! "), kNoticeCol);
    return;
  }
  screen().write(6, 1, state == "+ " ? "ESTADO : IMPRESA" : "ESTADO : PENDIENTE DE IMPRIMIR");
  const bool printed = ask_mark_printed(rt::cp("¿ MARCAR COMO IMPRESA LA DECLARACION PROCESADA ?"), kMarkAnswerCol);
  // Both answers write the state, so declining marks the declaration pending ("- "). The area
  // holding the record is selected before RECLOCK(0).
  areas().select(holder == areas().table(kDeclarantArea) ? kDeclarantArea : static_cast<int>(vars().number("MAREA")));
  RECLOCK(0);
  holder->put("ESTADO", rt::Value(printed ? "+ " : "- "));
  holder->unlock();
  flush_if_asked();
}

}  // namespace

void change_print_state() {
  for (;;) {
    areas().select(kDeclarantArea);
    show_caption(" 2.1.- IMPRESION DE HOJAS SUELTAS ");
    vars().set("MMENSAJE", "ELIJA EMPRESA A IMPRIMIR");
    const std::string picked = F_RENTA();
    if (picked == "+" || picked == "-") {
      vars().set("MNUMERO", 0);
      return;
    }
    show_warning_text();
    vars().set("MMODELO", "   ");
    vars().set("MCLASE", "");
    vars().set("MAREA", kDeclarantArea);
    vars().set("MPERIODO", "");
    for (;;) {
      // Rows 5 and 6 are cleared because the previous model's period and state stay written there.
      screen().write(5, 1, std::string(78, ' '));
      screen().write(6, 1, std::string(78, ' '));
      F_MODELO();
      if (vars().text("MMODELO") == "-") break;
      const std::string quarterly_key = vars().text("MPERIODO");
      areas().select(kDeclarantArea);
      // Each model starts from the picked declarant's record, whose number F_RENTA left in
      // MREGISLIS.
      areas().current().go_to(static_cast<std::uint32_t>(vars().number("MREGISLIS")));
      change_one(quarterly_key);
      F_CIERRA();
    }
    F_CIERRA();
    release_declarant();
  }
}

}  // namespace taxelia
