// What a new edition carries into the 202: the bases of the previous year's third instalment.
#include "models/instalments/instalments.h"

#include "edition/edition.h"
#include "shell/migration_carry.h"
#include "shell/migration_files.h"

namespace taxelia {

void carry_instalment_bases(rt::Table& fresh) {
  using namespace migration;
  // Without a previous LIQSOCIE nothing is carried.
  if (!previous_exists("LIQSOCIE")) return;
  const std::string third_instalment = previous_year() + "3";
  each_previous_record("LIQSOCIE", [&](rt::Table& previous) {
    // Only records of the previous year's period 3 with a non-zero amount due qualify, negative
    // amounts included. Each one adds one 202 for this edition's "1P" period, carrying the company
    // and the two bases.
    if (!previous.get("PERIODO").text().starts_with(third_instalment) || previous.get("INGRESO").number() == 0) return;
    append_or_fail(fresh, fresh.new_record({{"PERIODO", std::string(kEditionYear) + "1P"},
                                            {"MODELO", "202"},
                                            {"EMPRESA", previous.get("EMPRESA")},
                                            {"BASEANT", previous.get("BASEANT")},
                                            {"CUOTAANT", previous.get("CUOTAANT")}}));
  });
}

}  // namespace taxelia
