// The declarant picker and the reservation it takes.
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/holdings.h"
#include "shell/locking.h"
#include "shell/picker_prompt.h"
#include "shell/pickers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// Values of the declarant's CARACTER field: reserved by a workstation, or taken into a print
// batch.
constexpr const char* kReservedMark = "R ";
constexpr const char* kBatchMark = "I ";
// Each name is both a declarant field and, with "M" in front, the variable that take_declarant
// fills.
constexpr const char* kLetters[] = {"RETENCION", "FRACCIONA", "IVA", "SOCIEDAD"};

// A caller that allows new declarants shows "(+) Alta " before every answer of the picker.
void answer(std::string_view with_new, std::string_view plain) {
  // Whether the caller allows new declarants is read only from the "(+)" prefix it left in
  // MMENSAJE.
  const bool offers_new = vars().text("MMENSAJE").starts_with("(+)");
  vars().set("MMENSAJE", rt::cp(offers_new ? with_new : plain));
}

// Takes the current declarant for this workstation: its record lock, kept, and the mark "R ".
// A declarant another workstation holds (its lock), works on ("R ") or has in its print
// batch ("I ") is refused and left as it was.
bool reserve(rt::Table& declarants) {
  // A failed lock and a refused mark both end in unlock, so a refusal leaves no lock behind.
  if (declarants.lock_record()) {
    const std::string mark = declarants.get("CARACTER").text();
    if (mark != kReservedMark && mark != kBatchMark) {
      declarants.put("CARACTER", kReservedMark);
      // The hold is registered under "declarant", the same name release_declarant gives to let_go.
      hold("declarant", release_declarant);
      return true;
    }
  }
  declarants.unlock();
  return false;
}

void take_declarant(const rt::Table& declarants) {
  // MREGISLIS is how release_declarant later finds this record again.
  vars().set("MREGISLIS", static_cast<double>(declarants.recno()));
  vars().set("MNOMBRE", declarants.get("NOMBRE"));
  for (const char* letters : kLetters)
    vars().set(std::string("M") + letters, rt::alltrim(declarants.get(letters).text()));
  show_declarant_line();
  vars().set("MMENSAJE", "");
}

}  // namespace

void show_declarant_line() {
  rt::Screen& screen = rt::console().screen();
  screen.write(1, 4, "Empresa    : ");
  screen.write(1, 17, rt::transform(vars().get("MNUMERO"), "999"));
  screen.write(1, 21, vars().text("MNOMBRE"));
}

std::string F_RENTA() {
  areas().select("EMPRESAS");
  rt::Table& declarants = areas().current();
  vars().set("MNOMBRE", std::string(35, ' '));
  for (;;) {
    ask_picker_number({{kMessageCol, rt::cp("¿ EMPRESA ?       (.) Buscar / (-) Salir / ") + vars().text("MMENSAJE")}},
                      "MNUMERO", 17, "999", "+-.");
    close_search_window();
    clear_message();
    const int number = static_cast<int>(vars().number("MNUMERO"));
    // -1 comes from "-", 0 from "." (search, then ask again), and 999 from "+".
    if (number == -1) {
      rt::console().screen().write(1, 1, std::string(78, ' '));
      vars().set("MNUMERO", 0);
      vars().set("MMENSAJE", "");
      return "-";
    }
    if (number == 0) {
      F_LOCA("EMPRESAS");
      answer("(+) Alta ", "ELIJA DECLARACION");
    } else if (number == 999) {
      return "+";
    } else if (!declarants.seek(rt::Value(number))) {
      answer("(+) Alta  ¡ NO EXISTE !", " ¡ NO EXISTE !");
    } else if (!reserve(declarants)) {
      answer("(+) Alta  ¡ RESERVADA !", " ¡ EMPRESA RESERVADA !");
    } else {
      take_declarant(declarants);
      // Returns MOPCION as the caller left it, not a picker code.
      return vars().text("MOPCION");
    }
  }
}

void release_declarant() {
  let_go("declarant");
  rt::Table* declarants = areas().find("EMPRESAS");
  const double recno = vars().number("MREGISLIS");
  // The bounds check keeps go_to within the table; the selected area is saved and restored around
  // the work.
  if (declarants == nullptr || recno < 1 || recno > declarants->reccount()) return;
  const int selected = areas().selected();
  areas().select("EMPRESAS");
  declarants->go_to(static_cast<std::uint32_t>(recno));
  RECLOCK(0);
  // Only this workstation's "R " is cleared; an "I " batch mark stays.
  if (declarants->get("CARACTER").text() == kReservedMark) declarants->put("CARACTER", "  ");
  declarants->unlock();
  areas().select(selected);
}

}  // namespace taxelia
