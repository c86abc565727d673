#pragma once
// LIQFRACC: the income-tax instalments 130 (actual revenue and expenses) and 131 (fixed
// modules), one record per declaration.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqfracc() {
  return {
      text("PERIODO", 4),
      text("MODELO", 3),
      number("EMPRESA", 3),
      text("ESTADO", 2),
      amount("INGRESOS"),
      amount("GASTOS"),
      amount("COEFICI"),    // 20 % of the net income
      amount("PAGOS"),      // 130: instalments of earlier quarters; 131: quotas less withholdings
      amount("RETENCIO"),   // withholdings and payments on account
      amount("CUOTAEMP"),   // instalment of the non-farming activities
      amount("VENTAS"),     // farming revenue (131: first revenue volume)
      amount("COEFIAGR"),   // 2 % of VENTAS
      amount("RETENAGR"),   // farming withholdings (131: second revenue volume)
      // Fields 14 to 33 are the five activities of the 131, addressed by position: heading
      // ("!!!.!!"), net yield, employees, quota.
      text("EPI1", 6),
      amount("REN1"),
      number("ASA1", 2),
      amount("CUO1"),
      text("EPI2", 6),
      amount("REN2"),
      number("ASA2", 2),
      amount("CUO2"),
      text("EPI3", 6),
      amount("REN3"),
      number("ASA3", 2),
      amount("CUO3"),
      text("EPI4", 6),
      amount("REN4"),
      number("ASA4", 2),
      amount("CUO4"),
      text("EPI5", 6),
      amount("REN5"),
      number("ASA5", 2),
      amount("CUO5"),
      amount("CUOTAAGR"),   // instalment of the farming activity
      amount("INGRESO"),    // amount due
      amount("DED400"),     // reduction of the instalment
      amount("DED400ANT"),  // negative results of earlier quarters still to deduct
      amount("DEDVIVHAB"),  // deduction for a housing loan
      amount("SIMREN1"),    // kept as loaded; added to the net income shown
      text("CTARESTO", 20), // kept as loaded
      amount("INGCOMPLE"),
      text("NUMEROING", 13),
      text("CODIGOELE", 16),
      text("BANCO", 22),
  };
}

}  // namespace taxelia::tables
