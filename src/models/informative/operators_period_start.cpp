#include "models/informative/operators_period_start.h"

#include <string>

#include "declarants/entry_cycle_record.h"
#include "runtime/table/table.h"
#include "runtime/value/number.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

// The operator's period figures run from its purchases to the last period rectified, after its
// name, country and tax identifier.
constexpr std::string_view kFirstPeriodField = "COMPRAS";

bool has_declaration_of_period(int declarant, const ObligationLetters& letters) {
  const ModelEntry& model = model_entry("349");
  const std::string period = period_key(filing_period(model, letters_of(letters, model.monthly->field)));
  return areas().table(model.area)->seek(rt::Value(declaration_key(period, model.code, declarant)));
}

// The operator's record with its period figures cleared: amounts zero, texts blank.
std::string cleared(const rt::Table& operators) {
  std::string record(operators.record());
  for (std::size_t pos = operators.field_pos(kFirstPeriodField); pos <= operators.field_count(); ++pos) {
    const rt::Field& field = operators.field(pos);
    operators.fill(record, pos, field.type == 'N' ? rt::Value(0.0) : rt::Value(std::string(field.length, ' ')));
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
    if (cleared(operators) == operators.record()) continue;  // nothing of the period to clear
    RECLOCK(0);
    operators.write_record(cleared(operators));
    operators.unlock();
  }
  areas().select(selected);
}

}  // namespace taxelia
