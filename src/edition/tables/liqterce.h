#pragma once
// LIQTERCE: the third parties of each declarant's model 347, numbered 1..9998 within the
// declarant; number 0 is the header record, whose NOMBRE holds the earlier receipt number.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqterce() {
  return {
      number("NUMEMPRE", 3),  // declarant
      number("NUMERO", 4),
      text("NOMBRE", 35),
      text("NIF", 9),
      text("REPRES", 9),      // legal representative of a third party under 14
      text("CODIGPOS", 4),    // province, and the country when the province is "99"
      text("MUNIC", 16),      // kept as loaded
      // Rented business premises.
      text("REFERCAT", 25),
      text("CODIGLOC", 5),
      text("NOMBRLOC", 22),
      text("NUMERLOC", 5),
      text("ESCALLOC", 3),
      text("PISOLOC", 3),
      text("PUERTLOC", 3),
      text("POSTALOC", 5),
      text("MUNICLOC", 24),
      // Fields 17 to 26 are addressed by position: the amounts of keys A to G and the rentals.
      amount("COMPRAS"),      // key A
      amount("ARRENCOM"),     // rent paid for business premises
      amount("VENTAS"),       // key B
      amount("SEGUROS"),      // insurance operations
      amount("ARRENVEN"),     // rent received: the rentals annex
      amount("PAGOS"),        // key C: collected on behalf of others
      amount("ADQUIPUB"),     // key D: acquisitions by public bodies
      amount("SUBVEPUB"),     // key E: subsidies by public bodies
      amount("VENTAAGE"),     // key F: sales of travel agencies
      amount("COMPRAGE"),     // key G: purchases of travel agencies
      amount("EFECTIVO"),     // received in cash
      number("EFECEJER", 4),  // year of the operations paid in cash
      amount("INMUEBLE"),     // transfers of real estate subject to VAT
      text("SITUALOC", 1),
      // Fields 31 to 42, addressed by position: purchases, sales and real-estate transfers
      // by quarter.
      amount("C1T"),
      amount("C2T"),
      amount("C3T"),
      amount("C4T"),
      amount("V1T"),
      amount("V2T"),
      amount("V3T"),
      amount("V4T"),
      amount("I1T"),
      amount("I2T"),
      amount("I3T"),
      amount("I4T"),
      text("NIFOPE", 15),     // rest of the VAT number of an operator of another member state
      text("ISPOPE", 1),      // "+" reverse charge
      text("DDAOPE", 1),      // "+" customs-warehouse regime
      amount("IVACAJA"),      // operations under the cash-accounting scheme
  };
}

}  // namespace taxelia::tables
