#pragma once
// LIQPERCE: the payees of each declarant's model 190, numbered 1..9998 within the declarant;
// number 0 is the summary's header record, whose NOMBRE holds the earlier receipt number.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqperce() {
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
      text("REPRES", 9),      // legal representative of a payee under 14
      number("NACIM", 4),     // year of birth
      number("DISCA", 1),     // disability degree 0..3
      number("SITFAM", 1),    // family situation 1..3
      text("CONYUGE", 9),     // tax identifier of the dependent spouse
      number("PROLONG", 1),   // geographic mobility 2014
      number("MOVILID", 1),   // geographic mobility
      // Descendants and ascendants by kind; the E field of each pair counts those in full.
      number("MENOR3", 1),
      number("MENOR3E", 1),
      number("MENOR25", 2),
      number("MENOR25E", 2),
      number("DISCA33", 2),
      number("DISCA33E", 2),
      number("DISCAMO", 2),
      number("DISCAMOE", 2),
      number("DISCA65", 2),
      number("DISCA65E", 2),
      number("ASCEN74", 1),
      number("ASCEN74E", 1),
      number("ASCEN75", 1),
      number("ASCEN75E", 1),
      number("ASCEN33", 1),
      number("ASCEN33E", 1),
      number("ASCENMO", 1),
      number("ASCENMOE", 1),
      number("ASCEN65", 1),
      number("ASCEN65E", 1),
      amount("REDUCC"),       // income reductions
      amount("GASTOS"),       // deductible expenses
      amount("PENSIO"),       // compensatory pension to the spouse
      amount("ANUALI"),       // maintenance annuities for children
      amount("SEGSOC"),       // social-security contributions
      amount("MUTUAL"),       // mutual-society contributions
      amount("PLANES"),       // pension-plan contributions
      number("HIJO1", 1),     // how children 1..3 count: 0 no, 1 in full, 2 by half
      number("HIJO2", 1),
      number("HIJO3", 1),
      number("HIPOTECA", 1),  // main-home loan communicated
      // Temporary incapacity: payments in money, withholdings, payments on account passed
      // on, payments in kind, payments on account on them.
      amount("ILTRETRI"),
      amount("ILTRETEN"),
      amount("ILTREPER"),
      amount("ILTESPEC"),
      amount("ILTINGRE"),
      text("TABLA", 12),      // the income keys of the payee's lines, each once, in line order
  };
}

}  // namespace taxelia::tables
