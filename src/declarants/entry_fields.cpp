#include "declarants/entry_fields.h"

#include <string>

#include "shell/screen_helpers.h"

namespace taxelia {

Condition recalculating(std::function<bool()> routine) {
  return [routine = std::move(routine)] {
    F_NADA("[+]");
    return !routine || routine();
  };
}

Condition release_calculator() { return recalculating(); }

EntryField earlier_receipt(int row, int col) {
  return {row, col, "MNUMEROING", std::string(13, '#'), help("Nº Justificante Anterior")};
}

EntryField earlier_payment(int row, int col, Condition valid) {
  return {row, col, "MINGCOMPLE", kScreenAmountPicture, calculator(" . Ingreso anterior"), std::move(valid)};
}

EntryField payment_account(int row, int col, const char* help_text) {
  return {row, col, "MBANCO", std::string(22, '#'), help(help_text)};
}

}  // namespace taxelia
