/*
 * Turns a 303 record's amounts into a Vat303Input and works the return's result out from it in
 * fixed steps, rounding each figure to the cent. vat303_input reads every field through the
 * caller's amount function, so a table record and a screen's working copies go through the same
 * code. The result it builds is then read by the helpers that follow: vat303_left_to_compensate
 * for what later periods take over, vat303_type_letter for the declaration type letter, and
 * vat303_refund_offered for whether a refund can be asked.
 */
#include "models/vat/vat_result.h"

#include <algorithm>

#include "runtime/value/decimal.h"

namespace taxelia {
namespace {

// Rounds half away from zero to two decimals; every figure of the result passes through it.
double cents(const rt::Decimal& value) { return rt::round_half_away(value, 2); }

// Adds the list's amounts in double and rounds only the total, so the small errors of the separate
// amounts never round one by one.
template <std::size_t N>
double sum_of(const std::array<std::string_view, N>& fields,
              const std::function<double(std::string_view)>& amount) {
  double total = 0;
  for (std::string_view field : fields) total += amount(field);
  return cents(total);
}

}  // namespace

// Only a DEVOLUCIO of exactly "+" counts as a refund request; a blank or any other text leaves
// refund false.
Vat303Input vat303_input(const std::function<double(std::string_view field)>& amount, std::string_view devolucio) {
  return {.accrued = sum_of(kAccruedQuotas, amount),
          .deductible = sum_of(kDeductibleQuotas, amount),
          .simplified_quotas = sum_of(kSimplifiedQuotas, amount),
          .simcuotri = amount("SIMCUOTRI"),
          .simdevadq = amount("SIMDEVADQ"),
          .simdevinm = amount("SIMDEVINM"),
          .simdevsuj = amount("SIMDEVSUJ"),
          .simdedinm = amount("SIMDEDINM"),
          .simdedreg = amount("SIMDEDREG"),
          .regu805 = amount("REGU805"),
          .coeficest = amount("COEFICEST"),
          .pteadu = amount("PTEADU"),
          .compenant = amount("COMPENANT"),
          .forales = amount("FORALES"),
          .ingcomple = amount("INGCOMPLE"),
          .refund = devolucio == "+"};
}

Vat303Result vat303_result(const Vat303Input& in) {
  Vat303Result r;
  r.accrued = cents(in.accrued);
  r.deductible = cents(in.deductible);
  r.general = cents(r.accrued - r.deductible);
  r.simplified_accrued = cents(in.simplified_quotas - in.simcuotri + in.simdevadq + in.simdevinm + in.simdevsuj);
  r.simplified_deductible = cents(in.simdedinm + in.simdedreg);
  r.simplified = cents(r.simplified_accrued - r.simplified_deductible);
  r.sum = cents(r.general + r.simplified + in.regu805);
  // With S 1000.00 and COEFICEST 60, R is 600.00; a share of 0, 100, or outside that range keeps R
  // equal to S.
  r.state_share = in.coeficest > 0 && in.coeficest < 100 ? cents(rt::Decimal(r.sum) * rt::percent(in.coeficest)) : r.sum;

  const double pending = cents(in.compenant);
  // With R 500 and 200 pending, all 200 is applied and R' is 300. With R 150, 150 is applied, 50
  // is left and R' is 0. With R -100, nothing is applied and all 200 is left. A refund request
  // applies all 200 whatever R is.
  if (in.refund || r.state_share > pending) {
    r.compensation_applied = pending;
  } else if (r.state_share > 0) {
    r.compensation_applied = r.state_share;
    r.compensation_left = cents(pending - r.state_share);
  } else {
    r.compensation_left = pending;
  }
  // A positive R below what is pending takes it to zero exactly; the refund takes all of it.
  r.after_compensation = cents(r.state_share - r.compensation_applied);
  r.total = cents(r.after_compensation + in.pteadu + in.forales);
  r.final_result = cents(r.total - in.ingcomple);
  return r;
}

// With 50 left and a total of -80, 130 is carried over; a positive total adds nothing, and a
// refund request carries nothing at all.
double vat303_left_to_compensate(const Vat303Result& result, bool refund) {
  if (refund) return 0;
  return cents(result.compensation_left + std::max(0.0, -result.total));
}

char vat303_type_letter(const Vat303Result& result, std::string_view account, bool refund, std::string_view option) {
  // A zero total gives "N" before the option is looked at, so it appears in every output, not only
  // in internet files.
  if (result.total == 0) return 'N';
  if (option != "6") return ' ';
  // An empty account, or one made only of blanks, counts as no account.
  if (result.total > 0) return account.find_first_not_of(' ') == std::string_view::npos ? 'I' : 'U';
  return refund ? 'D' : 'C';
}

// A result of zero or above never offers a refund, whatever the period or the letters.
bool vat303_refund_offered(double result, std::string_view period_part, std::string_view letters) {
  if (result >= 0) return false;
  return period_part == "4T" || period_part == "12" || letters.find('C') != std::string_view::npos;
}

}  // namespace taxelia
