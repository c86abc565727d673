/*
 * Finds the declaration a print-menu choice refers to. monthly_rule reads the model's catalogue
 * entry. declaration_period combines that rule with the declarant's letters in area 2 to choose
 * the month key or the quarterly key. find_declarant_declaration stores that key in MPERIODO and
 * seeks the declaration in area MAREA. show_declaration_period then displays the MPERIODO left by
 * that lookup.
 */
#include "output/declaration_lookup.h"


#include "declarants/entry_cycle_record.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/model_catalogue.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {


// The letters that make a declarant a monthly filer of the model; nullptr when it has none.
const MonthlyRule* monthly_rule(std::string_view code) {
  const ModelEntry* model = find_model(code);
  // An uncatalogued model and a catalogued one without a monthly rule both give nullptr, so both
  // are treated as quarterly only.
  return model != nullptr && model->monthly ? &*model->monthly : nullptr;
}

}  // namespace

bool has_monthly_filers(std::string_view model) { return monthly_rule(model) != nullptr; }

std::string declaration_period(std::string_view model, std::string_view quarterly_key) {
  const MonthlyRule* rule = monthly_rule(model);
  if (rule == nullptr) return std::string(quarterly_key);
  const std::string letters = areas().table(kDeclarantArea)->get(declarant_field(rule->field)).text();
  // A model with a rule still keeps the quarterly key for declarants whose letters do not make
  // them monthly filers.
  return filing_period(model_entry(model), letters) == Period::Month ? period_key(Period::Month)
                                                                     : std::string(quarterly_key);
}

rt::Table* find_declarant_declaration(std::string_view quarterly_key) {
  rt::Variables& vars = rt::globals();
  const std::string model = vars.text("MMODELO");
  const int number = static_cast<int>(vars.number("MNUMERO"));
  if (keeps_state_in_declarant(model)) {
    rt::Table* payees = areas().find(model_entry(model).borrows[0].alias);
    // The number is padded on the left to three characters; the declarant counts as found only
    // with a line in that table.
    if (payees == nullptr || !payees->seek(rt::Value(rt::padl(std::to_string(number), 3)))) return nullptr;
    return areas().table(kDeclarantArea);
  }
  const std::string period = declaration_period(model, quarterly_key);
  // MPERIODO is set before the seek, so it holds the period even when nothing is found.
  vars.set("MPERIODO", period);
  rt::Table* declarations = areas().table(static_cast<int>(vars.number("MAREA")));
  if (declarations == nullptr || !declarations->seek(rt::Value(declaration_key(period, model, number))))
    return nullptr;
  return declarations;
}

void show_declaration_period(std::string_view code) {
  const ModelEntry* model = find_model(code);
  if (keeps_state_in_declarant(code)) return;
  const std::string& period = rt::globals().text("MPERIODO");
  const bool filed_with_quarter = model != nullptr && model->annual && model->period != Period::Year;
  // For a key beginning with year then month, "2103" shows as "03/21".
  rt::console().screen().write(5, 73, filed_with_quarter ? "  " : rt::substr(period, 3, 2) + "/" + rt::substr(period, 1, 2));
}

}  // namespace taxelia
