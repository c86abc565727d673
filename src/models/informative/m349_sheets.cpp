// The interior sheets of the operators' paper form, as a print batch counts them.
#include "models/informative/m349.h"
#include "models/informative/operators_keys.h"
#include "runtime/form/picture.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"

namespace taxelia {

std::vector<int> sheets_349() {
  rt::Table* lines = areas().find("OPERA");
  // With no OPERA table, both counts are 0.
  if (lines == nullptr) return {0, 0};
  const OperatorTotals totals = count_operators(*lines, static_cast<int>(rt::globals().number("MNUMERO")));
  // The counts are returned as operations, then rectifications, the indexes sheet_counts_349
  // reads.
  return {totals.operation_sheets(), totals.rectification_sheets()};
}

std::string sheet_counts_349(int declarations, std::span<const int> sheets) {
  const auto in3 = [](int n) { return rt::transform(rt::Value(n), "999"); };
  // A missing index counts as 0, so a span shorter than two is read without going out of range.
  const auto sheets_of = [&sheets](std::size_t kind) { return kind < sheets.size() ? sheets[kind] : 0; };
  return rt::cp("(0) Carátulas = ") + in3(declarations) + "; (I) Operac.Intracomu.= " + in3(sheets_of(0)) +
         "; (R) Rectif.Intracomu.= " + in3(sheets_of(1));
}

}  // namespace taxelia
