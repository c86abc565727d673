/*
 * Asks for a lower and an upper declarant number on two fields read together, with the matching
 * name shown beside each. F_WHETERLI runs before each field and binds "." and Esc so that the key
 * pressed is stored in M_ULTIMA_T. F_VALTERLI runs after the field, unbinds those keys and either
 * opens the name search or looks the number up in the declarant table. ask_declarant_range repeats
 * the read until the limits are in order or Esc ended it.
 */
#include "shell/range_prompt.h"

#include <string>

#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

constexpr int kLowerRow = 10;
constexpr int kLabelCol = 2;
constexpr int kNumberCol = 29;  // one column after the label
constexpr int kNameCol = 33;
constexpr int kRefusalRow = 12;

struct Limit {
  const char* var;
  const char* label;  // UTF-8; the second one repeats the first with ditto marks
  const char* unknown;
};

constexpr Limit kLimits[] = {
    {"MRENTAINI", "Desde la Empresa Número : ", "LIMITE INFERIOR"},
    {"MRENTAFIN", "Hasta \"    \"       \"    : ", "LIMITE SUPERIOR"},
};

bool ended_with_esc() { return vars().number("M_ULTIMA_T") == rt::key::kEsc; }

void unbind_range_keys() {
  unbind_key('.');
  unbind_key(rt::key::kEsc);
}

}  // namespace

bool F_WHETERLI() {
  clear_message();
  screen().write(kMessageRow, kMessageCol, rt::cp("Límites de la Impresión / [.] Buscar"));
  vars().set("M_ULTIMA_T", 0);
  bind_key('.', F_SETKEY);
  bind_key(rt::key::kEsc, F_SETVALID);
  return true;
}

bool F_VALTERLI(int limit) {
  unbind_range_keys();
  close_search_window();
  // F_SETKEY stored "." and pushed Enter to end the field. Returning false after the search keeps
  // the cursor there, and F_WHETERLI binds again the keys that were just unbound.
  if (vars().number("M_ULTIMA_T") == '.') {
    F_LOCA("EMPRESAS");
    F_WHETERLI();
    return false;
  }
  clear_message();
  const Limit& which = kLimits[limit - 1];
  const int row = kLowerRow + limit - 1;
  rt::Table& declarants = *areas().table(kDeclarantArea);
  if (declarants.seek(rt::Value(vars().number(which.var)))) {
    screen().write(row, kNameCol, declarants.get("NOMBRE").text());
  } else {
    alert();
    // The trailing blanks cover the end of a longer name shown there before.
    screen().write(row, kNameCol, std::string(which.unknown) + std::string(15, ' '));
  }
  return true;
}

bool ask_declarant_range() {
  areas().select(kDeclarantArea);
  for (;;) {
    for (int limit = 1; limit <= 2; ++limit) {
      const Limit& which = kLimits[limit - 1];
      const int row = kLowerRow + limit - 1;
      screen().write(row, kLabelCol, rt::cp(which.label));
      F_GET(row, kNumberCol, which.var, "999", [] { return F_WHETERLI(); },
            [limit] { return F_VALTERLI(limit); });
    }
    rt::getlist().read();
    const bool reversed = vars().number("MRENTAINI") > vars().number("MRENTAFIN");
    // Esc sets M_ULTIMA_T through F_SETVALID, so a read that was given up ends the loop even with
    // reversed limits. Limits 120 to 45 with no Esc are refused, and the range is asked again.
    if (ended_with_esc() || !reversed) break;
    alert();
    screen().write(kRefusalRow, kLabelCol, rt::cp("¡ LIMITES NO VALIDOS !"));
  }
  screen().write(kRefusalRow, 1, std::string(78, ' '));
  unbind_range_keys();
  return !ended_with_esc();
}

}  // namespace taxelia
