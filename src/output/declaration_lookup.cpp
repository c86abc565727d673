#include "output/declaration_lookup.h"

#include <array>

#include "declarants/entry_cycle_record.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

constexpr int kDeclarantArea = 2;

// The letters of a declarant field that make it a monthly filer of a model.
struct MonthlyRule {
  std::string_view model;
  std::string_view field;
  std::string_view letters;
};
constexpr std::array<MonthlyRule, 5> kMonthly{{
    {"111", "RETENCION", "B"},
    {"115", "RETENCION", "D"},
    {"123", "RETENCION", "F"},
    {"303", "IVA", "BC"},
    {"349", "IVA", "F"},
}};

const MonthlyRule* monthly_rule(std::string_view model) {
  for (const MonthlyRule& rule : kMonthly)
    if (rule.model == model) return &rule;
  return nullptr;
}

}  // namespace

bool has_monthly_filers(std::string_view model) { return monthly_rule(model) != nullptr; }

std::string declaration_period(std::string_view model, std::string_view quarterly_key) {
  const MonthlyRule* rule = monthly_rule(model);
  if (rule == nullptr) return std::string(quarterly_key);
  const std::string letters = areas().table(kDeclarantArea)->get(rule->field).text();
  const bool monthly = letters.find_first_of(rule->letters) != std::string::npos;
  const rt::Variables& vars = rt::globals();
  return monthly ? vars.text("MMEMEJER") + vars.text("MMEMMES") : std::string(quarterly_key);
}

rt::Table* find_declarant_declaration(std::string_view quarterly_key) {
  rt::Variables& vars = rt::globals();
  const std::string model = vars.text("MMODELO");
  const int number = static_cast<int>(vars.number("MNUMERO"));
  if (model == "190") {
    rt::Table* payees = areas().find("PERCE");
    if (payees == nullptr || !payees->seek(rt::Value(rt::padl(std::to_string(number), 3)))) return nullptr;
    return areas().table(kDeclarantArea);
  }
  const std::string period = declaration_period(model, quarterly_key);
  vars.set("MPERIODO", period);
  rt::Table* declarations = areas().table(static_cast<int>(vars.number("MAREA")));
  if (declarations == nullptr || !declarations->seek(rt::Value(declaration_key(period, model, number))))
    return nullptr;
  return declarations;
}

void show_declaration_period(std::string_view model) {
  if (model == "190") return;
  const std::string& period = rt::globals().text("MPERIODO");
  rt::console().screen().write(5, 73, model == "180" ? "  " : rt::substr(period, 3, 2) + "/" + rt::substr(period, 1, 2));
}

}  // namespace taxelia
