#pragma once
// LIQSOCIE: the corporate tax instalment 202, one record per declaration. Percentages are
// whole numbers unless their width says otherwise.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqsocie() {
  return {
      text("PERIODO", 4),
      text("MODELO", 3),
      number("EMPRESA", 3),
      text("ESTADO", 2),
      date("INICIO"),         // start of the tax period
      text("GRAN", 1),        // "+" large company
      // Fixed-percentage method.
      amount("BASEANT"),
      number("PORCEANT", 2),
      amount("CUOTAANT"),
      // Current-result method: result, corrections and losses offset make the base.
      amount("RESULTA"),
      amount("CORRECC"),
      amount("COMPENS"),
      amount("BASEACT"),
      number("PORCEACT", 2),
      amount("COEFICI"),
      // The two brackets of reduced-size companies.
      amount("BASERED"),
      amount("BASEPATG"),
      number("PORCEPATG", 2),
      amount("COEFIRED"),
      amount("BASEPATE"),
      number("PORCEPATE", 2),
      amount("COEFIPAT"),
      amount("PORCERED1"),    // sum of the two bracket quotas
      amount("BONIFICA"),
      amount("RETENCIO"),
      number("PORCECOM", 6, 2),  // share applied to the net quota, 0 to 999.99
      amount("PORCERED2"),    // net quota after the share
      amount("PAGOS"),        // instalments of earlier periods of the year
      amount("CUOTAACT"),
      amount("INGRESO"),      // amount due
      amount("INGCOMPLE"),
      text("NUMEROING", 13),
      text("CODIGOELE", 16),
      text("BANCO", 22),
  };
}

}  // namespace taxelia::tables
