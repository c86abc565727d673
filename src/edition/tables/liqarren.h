#pragma once
// LIQARREN: the landlords of each declarant's model 180, numbered 1..9998 within the
// declarant; number 0 is the summary's header record.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqarren() {
  return {
      number("NUMEMPRE", 3),  // declarant
      number("NUMERO", 4),
      text("NOMBRE", 35),
      text("NIF", 9),
      text("CODIGVIA", 2),
      text("NOMBRVIA", 30),
      text("NUMERVIA", 3),
      text("CODIGPOS", 5),
      text("MUNIC", 16),
      text("REPRES", 9),      // representative of a landlord under age
      // Fields 11 to 18 are addressed by position as pairs (money, in kind).
      amount("RENDIDIN"),     // rent
      amount("RENDIESP"),
      amount("RETENDIN"),     // withholding, payment on account
      amount("RETENESP"),
      number("EJERCDIN", 4),  // accrual year when not the fiscal year
      number("EJERCESP", 4),
      number("TIPODIN", 5, 2),  // withholding rate
      number("TIPOESP", 5, 2),
      // The rented premises.
      text("SITUALOC", 1),
      text("REFERCAT", 25),   // cadastral reference
      text("CODIGLOC", 5),
      text("NOMBRLOC", 22),
      text("NUMERLOC", 5),
      text("ESCALLOC", 3),
      text("PISOLOC", 3),
      text("PUERTLOC", 3),
      text("POSTALOC", 5),
      text("MUNICLOC", 24),
      text("MUNICCOD", 5),    // municipality code of the statistics institute
  };
}

}  // namespace taxelia::tables
