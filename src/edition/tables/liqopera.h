#pragma once
// LIQOPERA: the intra-community operators of each declarant's model 349, with the amounts of
// the current period.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqopera() {
  // Fields 6 to 30 are addressed by position, each group in the order of the keys A
  // (acquisitions of goods), I (of services), E (deliveries of goods), S (services rendered)
  // and T (triangular operations).
  return {
      number("NUMEMPRE", 3),  // declarant
      number("NUMERO", 4),
      text("NOMBRE", 35),
      text("PAIS", 2),        // member state
      text("NIF", 12),        // VAT number without the country prefix
      amount("COMPRAS"),
      amount("COMPRSER"),
      amount("VENTAS"),
      amount("VENTASER"),
      amount("VENTATRI"),
      // Rectifications: the rectified base, the base declared earlier, and the year and
      // period rectified.
      amount("RECTICOM"),
      amount("RECTICSER"),
      amount("RECTIVEN"),
      amount("RECTIVSER"),
      amount("RECTITRI"),
      amount("ANTERCOM"),
      amount("ANTERCSER"),
      amount("ANTERVEN"),
      amount("ANTERVSER"),
      amount("ANTERTRI"),
      text("EJERCCOM", 4),
      text("EJERCCSER", 4),
      text("EJERCVEN", 4),
      text("EJERCVSER", 4),
      text("EJERCTRI", 4),
      text("PERIOCOM", 2),
      text("PERIOCSER", 2),
      text("PERIOVEN", 2),
      text("PERIOVSER", 2),
      text("PERIOTRI", 2),
  };
}

}  // namespace taxelia::tables
