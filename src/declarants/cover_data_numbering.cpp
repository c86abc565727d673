#include "declarants/cover_data_numbering.h"

#include <string>

#include "runtime/screen/console.h"
#include "runtime/table/table.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/holdings.h"
#include "shell/locking.h"
#include "shell/picker_prompt.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

constexpr int kNew = kNewDeclarant;  // "+": the next free number
constexpr int kLeave = -1;           // "-"
constexpr int kNumberCol = 17;
constexpr const char* kNumberVar = "MNUMALTA";

rt::Variables& vars() { return rt::globals(); }

// The lock that gives out numbers: the first record of LIQTEXTO, held while it lives.
class NumberingLock {
 public:
  NumberingLock() : texts_(*areas().find("TEXTO")) {
    const int selected = areas().selected();
    areas().select("TEXTO");
    texts_.go_top();
    RECLOCK(0);
    areas().select(selected);
  }
  ~NumberingLock() { texts_.unlock(); }
  NumberingLock(const NumberingLock&) = delete;
  NumberingLock& operator=(const NumberingLock&) = delete;

 private:
  rt::Table& texts_;
};

// Deleted declarants count while a number is checked: their numbers are never given again.
class DeletedCount {
 public:
  DeletedCount() : before_(rt::deleted_visible()) { rt::set_deleted_visible(true); }
  ~DeletedCount() { rt::set_deleted_visible(before_); }
  DeletedCount(const DeletedCount&) = delete;
  DeletedCount& operator=(const DeletedCount&) = delete;

 private:
  bool before_;
};

// Under the numbering lock: checks the number asked for (kNew: the one after the highest) and
// appends the declarant's record with it. Empty when done, otherwise why the number is refused.
std::string create_declarant(int asked) {
  const NumberingLock lock;
  const DeletedCount deleted;
  areas().select("EMPRESAS");
  rt::Table& declarants = areas().current();
  int number = asked;
  if (asked == kNew) {
    declarants.go_bottom();
    number = declarants.eof() ? 1 : static_cast<int>(declarants.get("NUMERO").number()) + 1;
    if (number >= kNew) return rt::cp("  ¡ NUMERO DEMASIADO ALTO !");
  } else if (declarants.seek(rt::Value(number))) {
    return rt::cp("  ¡ YA EXISTE ESTE NUMERO !");
  }
  ADDREC(0, declarants.new_record({{"NUMERO", rt::Value(number)}, {"CARACTER", rt::Value("R ")}}));
  hold("declarant", release_declarant);
  vars().set("MNUMERO", number);
  vars().set("MREGISLIS", static_cast<double>(declarants.recno()));
  for (const char* letters : {"MRETENCION", "MFRACCIONA", "MIVA", "MSOCIEDAD"}) vars().set(letters, "");
  declarants.unlock();
  return {};
}

}  // namespace

bool number_new_declarant() {
  rt::Screen& screen = rt::console().screen();
  std::string refusal;
  for (;;) {
    vars().set(kNumberVar, 0);
    clear_message();
    ask_picker_number({{kMessageCol, rt::cp("Alta Número      (-) Salir / (+) Correlativo") + refusal}}, kNumberVar,
                      kNumberCol, "999", "+-", [] {
                        const double n = vars().number(kNumberVar);
                        if (n > 0 && n < kNew) return true;
                        alert();
                        return false;
                      },
                      NumberEntry::AsConfirmMode);
    clear_message();
    const int asked = static_cast<int>(vars().number(kNumberVar));
    if (asked == kLeave) {
      screen.write(1, 1, std::string(78, ' '));
      return false;
    }
    screen.write(1, 21, std::string(58, ' '));
    refusal = create_declarant(asked);
    if (refusal.empty()) return true;
    alert();
  }
}

}  // namespace taxelia
