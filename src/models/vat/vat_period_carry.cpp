// What a new period's 303 takes over from the declarant's 303 of the period before: the
// simplified regime's module rows (quarterly filers), the State's share and what is left to
// compensate.
#include <string>

#include "models/vat/simplified/simplified_rows.h"
#include "models/vat/vat.h"
#include "models/vat/vat_result.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/decimal.h"

namespace taxelia {
namespace {

// The module rows' second index (characters 155 to 160 of the row), which starts the fourth
// quarter at zero, as its quota does.
constexpr std::size_t kSecondIndexAt = 154;
constexpr std::string_view kSecondIndexReset = "00.000";

bool fourth_quarter(std::string_view period) { return period.substr(2) == "4T"; }

void carry_module_rows(const CarriedDeclaration& c) {
  const bool reset = fourth_quarter(c.period);
  for (int row = 1; row <= kModuleRows; ++row) {
    const std::string n = std::to_string(row);
    std::string packed = c.table.get("SIM" + n).text();
    if (reset && !rt::is_blank(packed)) packed.replace(kSecondIndexAt, kSecondIndexReset.size(), kSecondIndexReset);
    c.table.fill(c.record, "SIM" + n, rt::Value(packed));
    c.table.fill(c.record, "SIMCUO" + n, rt::Value(reset ? 0.0 : c.table.number("SIMCUO" + n)));
    c.table.fill(c.record, "SIMREDU" + n, c.table.get("SIMREDU" + n));
  }
}

// The simplified quotas of the year's first three quarters, deducted in the fourth: the sum
// over the declarant's 303 of those quarters that exist.
double quotas_of_earlier_quarters(const CarriedDeclaration& c) {
  const std::string year(c.period.substr(0, 2));
  rt::Decimal sum = 0;
  for (const char* quarter : {"1T", "2T", "3T"}) {
    if (!c.table.seek(rt::Value(year + quarter + "303" + rt::str(c.declarant, 3)))) continue;
    for (std::string_view quota : kSimplifiedQuotas) sum = sum + rt::Decimal(c.table.number(quota));
  }
  return rt::round_half_away(sum, 2);
}

}  // namespace

void carry_vat_period(const CarriedDeclaration& c) {
  const rt::Table& previous = c.table;
  const Vat303Input input = vat303_input([&previous](std::string_view field) { return previous.number(field); },
                                         previous.get("DEVOLUCIO").text());
  const double share = previous.number("COEFICEST");
  c.table.fill(c.record, "COEFICEST", rt::Value(share > 0 && share < 100 ? share : 100.0));
  if (const double left = vat303_left_to_compensate(vat303_result(input), input.refund); left > 0)
    c.table.fill(c.record, "COMPENANT", rt::Value(left));
  const bool quarterly = c.period.back() == 'T';
  if (!quarterly) return;
  carry_module_rows(c);
  if (fourth_quarter(c.period)) c.table.fill(c.record, "SIMCUOTRI", rt::Value(quotas_of_earlier_quarters(c)));
}

}  // namespace taxelia
