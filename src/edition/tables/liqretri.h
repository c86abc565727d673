#pragma once
// LIQRETRI: the income lines of the model-190 payees, at most three per payee.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqretri() {
  return {
      number("NUMEMPRE", 3),   // declarant
      number("NUMPERCE", 4),   // payee
      text("CLAVE", 1),        // income key A..M
      number("SUBCLAVE", 2),
      amount("RETRIBUCI"),     // payments in money
      amount("RETENCION"),     // withholdings
      amount("ESPECIE"),       // payments in kind
      amount("INGRESO"),       // payments on account on payments in kind
      amount("REPERCUT"),      // payments on account passed on to the payee
      number("CEUTA", 1),      // 1 Ceuta or Melilla
      number("EJERCICIO", 4),  // accrual year of arrears; 0 for the current year
  };
}

}  // namespace taxelia::tables
