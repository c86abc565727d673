#pragma once
// LIQIVA: the VAT return 303, one record per declaration, and the declaration records that
// carry the state of the 347 and 349 returns.
#include <vector>

#include "edition/tables/field_kinds.h"

namespace taxelia::tables {

inline std::vector<rt::FieldSpec> liqiva() {
  std::vector<rt::FieldSpec> fields{
      text("PERIODO", 4),
      text("MODELO", 3),
      number("EMPRESA", 3),
      text("ESTADO", 2),
      text("CARACTER", 2),
      // Accrued VAT: three free lines (base, rate, quota), intra-Community acquisitions,
      // other reverse-charge operations, modifications; then the equivalence surcharge.
      amount("BASIVA1"),
      number("TIPIVA1", 5, 2),
      amount("CUOIVA1"),
      amount("BASIVA2"),
      number("TIPIVA2", 5, 2),
      amount("CUOIVA2"),
      amount("BASIVA3"),
      number("TIPIVA3", 5, 2),
      amount("CUOIVA3"),
      amount("BASIVAADQ"),
      amount("CUOIVAADQ"),
      amount("BASINVSUJ"),
      amount("CUOINVSUJ"),
      amount("BASMODGEN"),
      amount("CUOMODGEN"),
      amount("BASREQ1"),
      number("TIPREQ1", 4, 2),
      amount("CUOREQ1"),
      amount("BASREQ2"),
      number("TIPREQ2", 4, 2),
      amount("CUOREQ2"),
      amount("BASREQ3"),
      number("TIPREQ3", 4, 2),
      amount("CUOREQ3"),
      amount("BASMODREC"),
      amount("CUOMODREC"),
      // Simplified regime: reductions of the module activities, the quotas of the first
      // three quarters (deducted in the fourth), further accrued and deductible quotas.
      amount("SIMREDU1"),
      amount("SIMREDU2"),
      amount("SIMREDU3"),
      amount("SIMCUOTRI"),
      amount("SIMDEVADQ"),
      amount("SIMDEVINM"),
      amount("SIMDEVSUJ"),
      amount("SIMDEDINM"),
  };
  // Fields 40 to 53: the seven simplified-regime rows, each packed into 168 characters,
  // with its quota; the period preparation adds up the quotas at 41, 43 ... 53.
  add_simplified_regime_rows(fields);
  fields.insert(fields.end(), {
      amount("SIMDEDREG"),
      amount("SIMCUOANT"),  // read by the entry, never written back
      amount("SIMENTREG"),  // read by the entry, never written back
      // Deductible VAT: domestic current and investment goods, imports of each,
      // intra-Community acquisitions of each, rectification; compensations of the
      // agriculture regime, regularisations.
      amount("BASDEDINT"),
      amount("CUODEDINT"),
      amount("BASDEDINI"),
      amount("CUODEDINI"),
      amount("BASDEDIMP"),
      amount("CUODEDIMP"),
      amount("BASDEDIMI"),
      amount("CUODEDIMI"),
      amount("BASDEDADQ"),
      amount("CUODEDADQ"),
      amount("BASDEDADI"),
      amount("CUODEDADI"),
      amount("BASRECDED"),
      amount("CUORECDED"),
      amount("CUODEDCOM"),
      amount("CUODEDREG"),
      amount("CUODEDPRO"),
      // Information and result.
      amount("ENTREGAS"),   // intra-Community deliveries
      amount("EXPORTACI"),  // exports and similar
      amount("NOSUJDEVO"),  // operations not subject
      amount("BASENTCAJ"),  // cash-accounting criterion: deliveries and acquisitions
      amount("CUOENTCAJ"),
      amount("BASADQCAJ"),
      amount("CUOADQCAJ"),
      amount("REGU805"),    // quota regularisation
      number("COEFICEST", 6, 2),  // share of the State administration, 0..100
      amount("PTEADU"),     // import VAT settled by customs, pending
      amount("COMPENANT"),  // quotas to compensate from earlier periods
      amount("FORALES"),    // annual regularisation
      amount("INGCOMPLE"),
      text("NUMEROING", 13),
      text("CODIGOELE", 16),
      text("BANCO", 22),
      text("DEVOLUCIO", 1),  // "+" refund requested
  });
  return fields;
}

}  // namespace taxelia::tables
