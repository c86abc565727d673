// The 303's general-regime screens (accrued VAT, deductible VAT) with their totals, and the
// result screen with the result lines.
#include "declarants/entry_cycle_routines.h"
#include "models/vat/summary390/summary_390_accumulation.h"
#include "models/vat/vat.h"
#include "models/vat/vat303/vat_303_screens.h"
#include "models/vat/vat_result.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace vat303 {
namespace {

// Column where F_320 shows the accrued, deductible and general totals on rows 19 to 21; kResultCol
// is where F_3202 shows the result lines.
constexpr int kTotalsCol = 66;
constexpr int kResultCol = 64;

// The result rule over the working copies M + field name.
Vat303Result working_result() {
  // Every field name the result rule asks for is read from the working global of the same name
  // with "M" in front, so "BASIVA1" reads MBASIVA1; the refund answer comes from MDEVOLUCIO, which
  // ask_refund sets.
  return vat303_result(vat303_input([](std::string_view f) { return number("M" + std::string(f)); },
                                    rt::globals().text("MDEVOLUCIO")));
}

// A VAT rate the year's annual summary has a box for; any other is refused where it is typed,
// since the 390 could not file the line.
bool rate_has_annual_box(const std::string& rate) {
  // A rate with a line in the annual summary passes at once; otherwise the warning shows it with
  // two decimals, e.g. 7.5 as "7.50".
  if (vat_rate_line(number(rate))) return true;
  warn(rt::cp("¡ EL TIPO " + rt::alltrim(rt::str(number(rate), 6, 2)) +
              " % NO TIENE CASILLA EN EL 390 ! Tipos: 0, 4, 5, 10 y 21"));
  return false;
}

// A base, rate and quota line: the rate computes the quota of its line. The VAT lines' rates
// must have a box in the annual summary; the surcharge lines' go by bands.
std::vector<EntryField> line(int row, int rate_col, const std::string& base, const std::string& rate,
                             const std::string& quota, const char* rate_picture, bool vat_rate) {
  const Condition computes_quota = recalculating([base, rate, quota] {
    return F_CALCU(number(base), quota, rt::percent(number(rate)), [] { F_320(); });
  });
  // The base field only releases the calculator; on VAT lines the box check runs before the quota
  // is computed, and && stops there, so a refused rate never overwrites the quota. A quota typed
  // by hand just refreshes the totals through F_320.
  return {{row, 21, base, kBasePicture, help(6), release_calculator()},
          {row, rate_col, rate, rate_picture, help(6),
           vat_rate ? Condition([rate, computes_quota] { return rate_has_annual_box(rate) && computes_quota(); })
                    : computes_quota},
          {row, 49, quota, kQuotaPicture, help(6), recalculating(F_320)}};
}

// With the default base column 21 the base only releases the calculator, as in line(); any other
// column (31 on the deductible screen) makes the base recompute the totals as well.
std::vector<EntryField> base_and_quota(int row, const std::string& base, const std::string& quota, int base_col = 21) {
  return {{row, base_col, base, kBasePicture, help(6), base_col == 21 ? release_calculator() : recalculating(F_320)},
          {row, 49, quota, kQuotaPicture, help(6), recalculating(F_320)}};
}

// Joins the parts in the order given, so the fields are entered in the order of their rows.
FieldGroup group_of(std::vector<std::vector<EntryField>> parts) {
  FieldGroup g;
  for (auto& part : parts) g.fields.insert(g.fields.end(), part.begin(), part.end());
  return g;
}

bool general_regime() { return letters_have("ABC"); }

// Three groups: the VAT lines on rows 7 to 9 with the rate at column 39, the acquisitions,
// reverse-charge and modification lines on rows 11 to 13, and the surcharge lines on rows 15 to
// 18, whose rates at column 40 skip the annual-box check.
EntryScreen accrued_screen() {
  EntryScreen s{.template_key = "5A", .option = "1.5"};
  s.groups.push_back(group_of({line(7, 39, "MBASIVA1", "MTIPIVA1", "MCUOIVA1", "99.99", true),
                               line(8, 39, "MBASIVA2", "MTIPIVA2", "MCUOIVA2", "99.99", true),
                               line(9, 39, "MBASIVA3", "MTIPIVA3", "MCUOIVA3", "99.99", true)}));
  s.groups.push_back(group_of({base_and_quota(11, "MBASIVAADQ", "MCUOIVAADQ"), base_and_quota(12, "MBASINVSUJ", "MCUOINVSUJ"),
                               base_and_quota(13, "MBASMODGEN", "MCUOMODGEN")}));
  s.groups.push_back(group_of({line(15, 40, "MBASREQ1", "MTIPREQ1", "MCUOREQ1", "9.99", false),
                               line(16, 40, "MBASREQ2", "MTIPREQ2", "MCUOREQ2", "9.99", false),
                               line(17, 40, "MBASREQ3", "MTIPREQ3", "MCUOREQ3", "9.99", false),
                               base_and_quota(18, "MBASMODREC", "MCUOMODREC")}));
  s.recompute = [] { F_320(); };
  s.applies = general_regime;
  return s;
}

EntryScreen deductible_screen() {
  EntryScreen s{.template_key = "NO", .option = "1.5"};
  FieldGroup lines;
  int row = 7;
  // row++ gives each name its own row: DEDINT on row 7 through RECDED on row 13, as MBAS... and
  // MCUO... pairs.
  for (const char* name : {"DEDINT", "DEDINI", "DEDIMP", "DEDIMI", "DEDADQ", "DEDADI", "RECDED"}) {
    for (EntryField& f : base_and_quota(row++, std::string("MBAS") + name, std::string("MCUO") + name, 31)) lines.fields.push_back(f);
  }
  s.groups.push_back(std::move(lines));
  // Rows 14 to 16 have only a quota, with no base.
  s.groups.push_back({{14, 49, "MCUODEDCOM", kQuotaPicture, help(6), recalculating(F_320)},
                      {15, 49, "MCUODEDREG", kQuotaPicture, help(6), recalculating(F_320)},
                      {16, 49, "MCUODEDPRO", kQuotaPicture, help(6), recalculating(F_320)}});
  s.recompute = [] { F_320(); };
  s.applies = general_regime;
  return s;
}

// Each result-screen amount reruns F_3202 after a change, so the result lines follow every edit.
EntryField amount(int row, int col, const char* var, const char* picture = kBasePicture) {
  return {row, col, var, picture, help(4), recalculating(F_3202)};
}

}  // namespace

std::vector<EntryScreen> general_screens() { return {accrued_screen(), deductible_screen()}; }

EntryScreen result_screen() {
  EntryScreen s{.template_key = "5F", .option = "1.5"};
  s.groups.push_back({amount(6, 38, "MENTREGAS"), amount(7, 38, "MEXPORTACI"), amount(8, 38, "MNOSUJDEVO")});
  s.groups.push_back({amount(10, 32, "MBASENTCAJ"), amount(10, 51, "MCUOENTCAJ"), amount(11, 32, "MBASADQCAJ"),
                      amount(11, 51, "MCUOADQCAJ")});
  s.groups.push_back({amount(13, 65, "MREGU805", kQuotaPicture),
                      {15, 52, "MCOEFICEST", "999.99", help(4, ". Válido<=100.00"),
                       recalculating([] {
                         // Only 0 to 100 inclusive is accepted; 120 is refused without
                         // recomputing, because && stops before F_3202.
                         const double share = number("MCOEFICEST");
                         return share >= 0 && share <= 100 && F_3202();
                       })},
                      amount(16, 65, "MPTEADU", kQuotaPicture), amount(17, 65, "MCOMPENANT", kQuotaPicture)});
  s.groups.push_back({amount(18, 23, "MFORALES", kQuotaPicture),
                      earlier_receipt(19, 39), earlier_payment(19, 65, recalculating(F_3202)),
                      payment_account(21, 37)});
  s.recompute = [] { F_3202(); };
  s.recompute_after = Recompute::EveryPass;
  s.on_revise = propose_declarant_account;
  return s;
}

}  // namespace vat303

// Works the rule on the working copies, stores the three totals in MSUMDEV, MSUMDED and MSUMGEN,
// and shows them; it always returns true, so as a field condition it never refuses a value.
bool F_320() {
  using namespace vat303;
  const Vat303Result r = working_result();
  set("MSUMDEV", r.accrued);
  set("MSUMDED", r.deductible);
  set("MSUMGEN", r.general);
  show(19, kTotalsCol, r.accrued, kTotalPicture);
  show(20, kTotalsCol, r.deductible, kTotalPicture);
  show(21, kTotalsCol, r.general, kTotalPicture);
  return true;
}

// Stores the State's share in MSUMLIQ, which ask_refund later reads, and redraws the result lines.
// Example: a share of 1000.00 with MPTEADU 0, MCOMPENANT 300.00 and MFORALES 0 shows 700.00 on row
// 18; with MINGCOMPLE 200.00 row 20 shows 500.00. Always returns true.
bool F_3202() {
  using namespace vat303;
  const Vat303Result r = working_result();
  set("MSUMLIQ", r.state_share);
  // Row 12 shows the general and simplified results added and rounded to cents.
  show(12, kResultCol, rt::round_half_away(r.general + r.simplified, 2), kTotalPicture);
  show(14, kResultCol, r.sum, kTotalPicture);
  show(15, kResultCol, r.state_share, kTotalPicture);
  // The screen takes the whole compensation off; the return applies only what the result allows.
  const double after = rt::round_half_away(r.state_share + number("MPTEADU") - number("MCOMPENANT") + number("MFORALES"), 2);
  show(18, kResultCol, after, kTotalPicture);
  show(20, kResultCol, rt::round_half_away(after - number("MINGCOMPLE"), 2), kTotalPicture);
  return true;
}

}  // namespace taxelia
