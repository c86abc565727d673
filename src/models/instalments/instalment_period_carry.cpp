// What a new period's instalment returns take over from the declarant's return of the period
// before: the payments made so far, the withholdings, the negative results still to deduct,
// the 131's activities and the 202's fixed data.
#include <algorithm>
#include <string_view>

#include "models/instalments/instalments.h"
#include "models/instalments/instalments_rules.h"
#include "runtime/table/table.h"
#include "runtime/value/decimal.h"

namespace taxelia {
namespace {

double cents(const rt::Decimal& value) { return rt::round_half_away(value, 2); }

void copy(const CarriedDeclaration& c, std::string_view field) { c.table.fill(c.record, field, c.table.get(field)); }
void put(const CarriedDeclaration& c, std::string_view field, double value) {
  c.table.fill(c.record, field, rt::Value(value));
}

// The 131's five activities: heading, net yield, employees and quota of each, fields 14 to 33.
constexpr std::size_t kFirstActivityField = 14;
constexpr std::size_t kLastActivityField = 33;

// The 130's negative results still to deduct after the previous quarter: what its earlier
// negatives did not take of its D (INGRESO - DED400), plus what its result R (D less the
// reductions taken and the complementary payment) fell below zero.
double negatives_after_130(const rt::Table& p) {
  const double d = cents(rt::Decimal(p.number("INGRESO")) - p.number("DED400"));
  const double pending = p.number("DED400ANT");
  const EarlierReductions taken = apply_earlier_reductions(d, pending, p.number("DEDVIVHAB"));
  const double r = cents(rt::Decimal(d) - taken.earlier_losses - taken.housing - p.number("INGCOMPLE"));
  const double unused = cents(rt::Decimal(pending) - taken.earlier_losses);
  return r < 0 ? cents(rt::Decimal(unused) - r) : unused;
}

}  // namespace

void carry_instalment_130(const CarriedDeclaration& c) {
  const rt::Table& p = c.table;
  // Only an instalment that was due adds to the payments made; a negative quarter paid nothing.
  put(c, "PAGOS", cents(rt::Decimal(p.number("PAGOS")) + std::max(0.0, p.number("CUOTAEMP"))));
  copy(c, "RETENCIO");
  put(c, "DED400ANT", negatives_after_130(p));
}

void carry_instalment_131(const CarriedDeclaration& c) {
  const rt::Table& p = c.table;
  for (std::size_t field = kFirstActivityField; field <= kLastActivityField; ++field)
    c.table.fill(c.record, field, p.get(field));
  copy(c, "BANCO");
  const double pending = p.number("DED400ANT");
  const double paid = p.number("PAGOS");
  double negatives = paid > 0 ? std::max(0.0, cents(rt::Decimal(pending) - paid)) : pending;
  if (const double due = cents(rt::Decimal(p.number("INGRESO")) - p.number("INGCOMPLE")); due < 0)
    negatives = cents(rt::Decimal(negatives) - due);
  put(c, "DED400ANT", negatives);
}

void carry_instalment_202(const CarriedDeclaration& c) {
  const rt::Table& p = c.table;
  for (std::string_view field :
       {"INICIO", "GRAN", "BASEANT", "PORCEANT", "CUOTAANT", "PORCEACT", "PORCEPATG", "PORCEPATE", "RETENCIO"})
    copy(c, field);
  const bool computed = p.number("COEFICI") > 0 || p.number("PORCERED1") > 0;
  put(c, "PAGOS", computed ? cents(rt::Decimal(p.number("PAGOS")) + p.number("CUOTAACT")) : 0.0);
  // The amount due starts as last year's quota until the screen is revised.
  put(c, "INGRESO", p.number("CUOTAANT"));
}

}  // namespace taxelia
