#include "models/informative/operators_period_start.h"

#include <string>

#include "declarants/entry_cycle_record.h"
#include "models/informative/operators_keys.h"
#include "runtime/table/table.h"
#include "runtime/value/number.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

bool has_declaration_of_period(int declarant, const ObligationLetters& letters) {
  const ModelEntry& model = model_entry("349");
  const std::string period = period_key(filing_period(model, letters_of(letters, model.monthly->field)));
  return areas().table(model.area)->seek(rt::Value(declaration_key(period, model.code, declarant)));
}

// The operator's record with the figures of every key cleared: the bases zero, and for the
// rectifications the earlier bases zero and the year and period rectified blank.
std::string cleared(const rt::Table& operators) {
  std::string record(operators.record());
  for (const OperatorKey& key : kOperatorKeyTable) {
    operators.fill(record, key.field, rt::Value(0.0));
    if (key.earlier.empty()) continue;  // an operation of the period: its base alone
    operators.fill(record, key.earlier, rt::Value(0.0));
    operators.fill(record, key.year, rt::Value("    "));
    operators.fill(record, key.period, rt::Value("  "));
  }
  return record;
}

}  // namespace

void clear_operators_for_period(int declarant, const ObligationLetters& letters) {
  if (has_declaration_of_period(declarant, letters)) return;
  const int selected = areas().selected();
  areas().select("OPERA");
  rt::Table& operators = areas().current();
  for (bool found = operators.seek(rt::Value(rt::str(declarant, 3))); found && !operators.eof(); operators.skip()) {
    if (operators.number("NUMEMPRE") != declarant) break;
    if (operators.number("NUMERO") == 0) continue;  // the declarant's header record, no operator
    if (cleared(operators) == operators.record()) continue;  // nothing of the period to clear
    RECLOCK(0);
    operators.write_record(cleared(operators));
    operators.unlock();
  }
  areas().select(selected);
}

}  // namespace taxelia
