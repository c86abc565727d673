// What a new edition carries into the 303: the balance the previous year's 390 left to
// compensate, in a 303 of the year's first period.
#include "models/vat/vat.h"

#include "edition/edition.h"
#include "shell/migration_carry.h"

namespace taxelia {

void carry_vat_compensation(rt::Table& fresh) {
  using namespace migration;
  if (!previous_exists("LIQ390")) return;
  const ModelEntry& model = model_entry("303");
  const auto letters = letters_by_declarant(model.monthly->field);
  each_previous_record("LIQ390", [&](rt::Table& annual) {
    const rt::Value balance = annual.get("FINCOMP");
    if (balance.number() == 0) return;
    const int declarant = number_of(annual, "EMPRESA");
    const auto found = letters.find(declarant);
    // The first period the declarant's 303 opens: its first month or its first quarter.
    const bool monthly = found != letters.end() && filing_period(model, found->second) == Period::Month;
    append_or_fail(fresh, fresh.new_record({{"PERIODO", std::string(kEditionYear) + (monthly ? "01" : "1T")},
                                            {"MODELO", std::string(model.code)},
                                            {"EMPRESA", declarant},
                                            {"COMPENANT", balance}}));
  });
}

}  // namespace taxelia
