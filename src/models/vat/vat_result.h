#pragma once
// The result of a VAT return 303, computed from the values of its declaration record. One rule
// for every place that needs it: the result screen, the electronic record, the annual summary
// that adds up the year's returns and the preparation of the next period's returns.
//
// The steps, in the record's own words:
//   1. general regime: accrued A = the ten accrued quotas (kAccruedQuotas), deductible D = the
//      ten deductible quotas (kDeductibleQuotas), general result G = A - D;
//   2. simplified regime: accrued = SIMCUO1..SIMCUO7 - SIMCUOTRI + SIMDEVADQ + SIMDEVINM +
//      SIMDEVSUJ, deductible = SIMDEDINM + SIMDEDREG, result M = accrued - deductible;
//   3. S = G + M + REGU805; R = S, or round(S x COEFICEST / 100, 2) when the State's share
//      COEFICEST lies between 0 and 100 (a share of 0 or 100 leaves S as it is);
//   4. compensation of the quotas pending from earlier periods (COMPENANT): with a refund
//      requested (DEVOLUCIO "+") all of it is applied; otherwise a positive R takes what it
//      can (all of COMPENANT when R is greater, else R, the rest left for later periods) and an
//      R of zero or below applies nothing and leaves it all; R' = R - what was applied;
//   5. T = R' + PTEADU + FORALES (what the declaration type letter is decided by);
//   6. final result F = T - INGCOMPLE, the earlier payment of a complementary return.
// Every figure is rounded to the cent.
#include <array>
#include <functional>
#include <string_view>

namespace taxelia {

// The fields of the 303 record the rule reads.
inline constexpr std::array<std::string_view, 10> kAccruedQuotas{
    "CUOIVA1", "CUOIVA2", "CUOIVA3", "CUOREQ1", "CUOREQ2",
    "CUOREQ3", "CUOIVAADQ", "CUOINVSUJ", "CUOMODGEN", "CUOMODREC"};
inline constexpr std::array<std::string_view, 10> kDeductibleQuotas{
    "CUODEDINT", "CUODEDINI", "CUODEDIMP", "CUODEDIMI", "CUODEDADQ",
    "CUODEDADI", "CUODEDCOM", "CUODEDREG", "CUODEDPRO", "CUORECDED"};
inline constexpr std::array<std::string_view, 7> kSimplifiedQuotas{
    "SIMCUO1", "SIMCUO2", "SIMCUO3", "SIMCUO4", "SIMCUO5", "SIMCUO6", "SIMCUO7"};

// What the rule starts from: the sums of the quota lists and the single amounts of the record.
struct Vat303Input {
  double accrued = 0;            // A: sum of kAccruedQuotas
  double deductible = 0;         // D: sum of kDeductibleQuotas
  double simplified_quotas = 0;  // sum of kSimplifiedQuotas
  double simcuotri = 0;          // quotas of the first three quarters, deducted in the fourth
  double simdevadq = 0, simdevinm = 0, simdevsuj = 0;  // further accrued quotas
  double simdedinm = 0, simdedreg = 0;                 // further deductible quotas
  double regu805 = 0;
  double coeficest = 0;  // percent of the result that is the State's
  double pteadu = 0;
  double compenant = 0;
  double forales = 0;
  double ingcomple = 0;
  bool refund = false;  // DEVOLUCIO "+"
};

// Reads the input from a record, given how to read one of its amounts by field name and its
// DEVOLUCIO: a table's current record, the working copies of a screen (M + field name) ...
Vat303Input vat303_input(const std::function<double(std::string_view field)>& amount, std::string_view devolucio);

struct Vat303Result {
  double accrued = 0;                // A
  double deductible = 0;             // D
  double general = 0;                // G = A - D
  double simplified_accrued = 0;     // the simplified regime's accrued quotas, less SIMCUOTRI
  double simplified_deductible = 0;  // SIMDEDINM + SIMDEDREG
  double simplified = 0;             // M
  double sum = 0;                    // S = G + M + REGU805
  double state_share = 0;            // R: S after the State's share
  double compensation_applied = 0;   // what this period takes of COMPENANT
  double compensation_left = 0;      // what is left of it for later periods
  double after_compensation = 0;     // R'
  double total = 0;                  // T = R' + PTEADU + FORALES
  double final_result = 0;           // F = T - INGCOMPLE
};

Vat303Result vat303_result(const Vat303Input& input);

// What a 303 leaves to compensate in later periods: the part of the quotas pending from earlier
// periods it did not apply and, unless a refund was requested, its own negative total T.
double vat303_left_to_compensate(const Vat303Result& result, bool refund);

// The declaration type letter, given T: "N" when it is zero; in an internet file (print option
// "6") "I" (no account) or "U" (an account given) above zero, "D" (refund requested) or "C"
// (to compensate) below it; a blank in every other output.
char vat303_type_letter(const Vat303Result& result, std::string_view account, bool refund, std::string_view option);

// Whether the refund is offered for a negative result: in the declaration's last period of the
// year (period part "4T" of a quarterly filer or "12" of a monthly one), or whenever the
// declarant is registered for monthly refunds (VAT letter C).
bool vat303_refund_offered(double result, std::string_view period_part, std::string_view letters);

}  // namespace taxelia
