// Pickers of the records numbered within a declarant: payees, and the landlords, third
// parties and operators that are picked the same way.
#include "runtime/text/cp850.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/picker_prompt.h"
#include "shell/pickers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

constexpr int kNewNumber = 9999;
constexpr int kNewNumberCol = 18;
constexpr int kNewOptionsCol = 25;

// Built to match the index str(NUMEMPRE,3)+str(NUMERO,4): 3 + 4 = 7 characters.
std::string declarant_key() { return rt::str(vars().number("MNUMERO"), 3); }
std::string record_key(double number) { return declarant_key() + rt::str(number, 4); }

// The declarant's highest number + 1 (1 when it has no records).
double proposed_number(rt::Table& table) {
  // The seek lands on the declarant's first record in index order, so the last NUMERO seen is the
  // highest. Example: numbers 1, 2 and 5 propose 6, and none proposes 1.
  double last = 0;
  const double declarant = vars().number("MNUMERO");
  if (table.seek(rt::Value(declarant_key())))
    for (; !table.eof() && table.get("NUMEMPRE").number() == declarant; table.skip())
      last = table.get("NUMERO").number();
  return last + 1;
}

// Asks the number of a new record, offering the next free one; false when the operator left.
bool choose_new_number(rt::Table& table, const std::string& var) {
  // The proposal becomes the value the number field starts with.
  vars().set(var, proposed_number(table));
  vars().set("MMENSAJE", "ELIJA NUMERO");
  for (;;) {
    clear_message_text();
    ask_picker_number({{kMessageCol, "NUEVO NUMERO "}, {kNewOptionsCol, "(-) Salir  " + vars().text("MMENSAJE")}}, var,
                      kNewNumberCol, "9,999", "-", [var] {
                        const double n = vars().number(var);
                        return n > 0 && n < kNewNumber;
                      });
    clear_message_text();
    const double number = vars().number(var);
    if (number == -1) {
      vars().set(var, 0);
      vars().set("MREGIS", 0);
      vars().set("MMENSAJE", "");
      return false;
    }
    // A free number ends the loop; a taken one shows "YA EXISTE" and asks again.
    if (!table.seek(rt::Value(record_key(number)))) break;
    alert();
    vars().set("MMENSAJE", rt::cp("¡ YA EXISTE !"));
  }
  // "XXX" and record 0 tell the caller the record is new.
  vars().set("MAMBITO", "XXX");
  vars().set("MREGIS", 0);
  vars().set("MMENSAJE", "");  // the prompt's message must not follow the screen's questions
  return true;
}

}  // namespace

std::string pick_numbered(const NumberedPicker& picker) {
  areas().select(picker.alias);
  rt::Table& table = areas().current();
  const std::string var(picker.number_var);
  vars().set("MMENSAJE", "");
  // MAMBITO stays "XXX" until an existing record is picked.
  vars().set("MAMBITO", "XXX");
  for (;;) {
    ask_picker_number({{kMessageCol, rt::cp(picker.prompt)},
                       {picker.options_col, "(.) Buscar / (-) Salir / (+) Alta " + vars().text("MMENSAJE")}},
                      var, picker.number_col, "9,999", "+-.");
    // Closes any search window left by the previous round's "." before the answer is handled.
    close_search_window();
    clear_message();
    const double number = vars().number(var);
    if (number == -1) {
      vars().set(var, 0);
      vars().set("MMENSAJE", "");
      return "-";
    }
    if (number == 0) {
      // The search window stays open so its numbers can be read while the number is asked again.
      F_LOCA(picker.kind);
      vars().set("MMENSAJE", "");
    } else if (number == kNewNumber) {
      if (choose_new_number(table, var)) return "+";
    } else if (!table.seek(rt::Value(record_key(number)))) {
      vars().set("MMENSAJE", rt::cp(" ¡ NO EXISTE !"));
    } else {
      // The record's key and position let the caller return to it.
      vars().set("MAMBITO", record_key(number));
      vars().set("MREGIS", static_cast<double>(table.recno()));
      vars().set("MMENSAJE", "");
      return "+";
    }
  }
}

std::string F_PERCE() {
  vars().set("MPERCENOM", std::string(35, ' '));
  // Alias PERCE, search kind PERCEPTORES, options from column 25 and the number typed at column 18
  // into MPERCENUM.
  return pick_numbered({"PERCE", "PERCEPTORES", "¿ PERCEPTOR ? ", 25, 18, "MPERCENUM"});
}

}  // namespace taxelia
