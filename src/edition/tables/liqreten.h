#pragma once
// LIQRETEN: the withholding returns 111, 115 and 123, one record per declaration, and the
// declaration record that carries the state of each model-180 summary.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqreten() {
  // Each line of the 111 form is a count of recipients (SUJ), the payments or base (BAS) and
  // the withholdings (RET): work income (TRA), economic activities (PRO), prizes (PRE), forest
  // gains (FOR), in money (DIN) or in kind (ESP), and image rights (IMADIN). The 115 and 123
  // use the first line and, for 123, TRAESPBAS and TRAESPRET for earlier years' income and
  // the regularisation.
  return {
      text("PERIODO", 4),
      text("MODELO", 3),
      number("EMPRESA", 3),
      text("ESTADO", 2),
      number("TRADINSUJ", 4),
      amount("TRADINBAS"),
      amount("TRADINRET"),
      number("TRAESPSUJ", 4),
      amount("TRAESPBAS"),
      amount("TRAESPRET"),
      number("PRODINSUJ", 4),
      amount("PRODINBAS"),
      amount("PRODINRET"),
      number("PROESPSUJ", 4),
      amount("PROESPBAS"),
      amount("PROESPRET"),
      number("PREDINSUJ", 4),
      amount("PREDINBAS"),
      amount("PREDINRET"),
      number("PREESPSUJ", 4),
      amount("PREESPBAS"),
      amount("PREESPRET"),
      number("FORDINSUJ", 4),
      amount("FORDINBAS"),
      amount("FORDINRET"),
      number("FORESPSUJ", 4),
      amount("FORESPBAS"),
      amount("FORESPRET"),
      number("IMADINSUJ", 4),
      amount("IMADINBAS"),
      amount("IMADINRET"),
      // A complementary return: what the earlier return paid, its receipt number and, when
      // it was filed on the internet, its electronic code.
      amount("INGCOMPLE"),
      text("NUMEROING", 13),
      text("CODIGOELE", 16),
      text("BANCO", 22),  // IBAN check digits and account; blank = cash or internet payment
  };
}

}  // namespace taxelia::tables
