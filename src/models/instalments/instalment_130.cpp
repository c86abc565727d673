// The 130: the instalment of the self-employed who compute their income from actual revenue
// and expenses, 20 % of the net income and 2 % of the farming revenue, less what earlier
// quarters paid and what was withheld.
#include <algorithm>
#include <string>

#include "declarants/entry_cycle.h"
#include "declarants/entry_cycle_routines.h"
#include "models/instalments/instalments.h"
#include "models/instalments/instalments_rules.h"
#include "models/instalments/screen_fields.h"
#include "runtime/form/getlist.h"
#include "runtime/value/number.h"
#include "runtime/value/decimal.h"
#include "runtime/value/variables.h"

namespace taxelia {
namespace {

using namespace instalment;

// Every amount of the 130 sits at this screen column; both `row_amounts` and `F_130` place their
// fields and totals here.
constexpr int kCol = 65;
// Applied only to a positive net income: a net of 1000.00 gives MCOEFICI 200.00, while a net of 0
// or −500.00 gives 0.
constexpr double kIncomeRate = 0.20;
// Applied to MVENTAS with no check on its sign: 12345.67 × 0.02 = 246.9134, which `cents` keeps as
// 246.91.
constexpr double kFarmingRate = 0.02;

// Every stored amount passes through `rt::round_half_away` at two decimals, so sums and
// differences stay in whole cents.
double cents(const rt::Decimal& value) { return rt::round_half_away(value, 2); }

// Compares the field being left, as a whole name, with each given name; it is false when none
// matches.
bool left_one_of(std::initializer_list<const char*> vars) {
  const std::string& left = rt::getlist().current_var();
  return std::ranges::any_of(vars, [&left](const char* v) { return left == v; });
}

// What leaving a field computes again while editing.
void recompute_left_field() {
  // The net income and its 20 % change only when one of their two inputs was left. For example,
  // MINGRESOS 5000 and MGASTOS 6000 give MDIFERENC −1000.00 and MCOEFICI 0. MCOEFICI is redrawn
  // because it is itself an editable field the user may overwrite next.
  if (left_one_of({"MINGRESOS", "MGASTOS"})) {
    const double net = cents(number("MINGRESOS") - number("MGASTOS"));
    set("MDIFERENC", net);
    set("MCOEFICI", net > 0 ? cents(rt::Decimal(net) * kIncomeRate) : 0);
    rt::show_field(8, kCol, "MCOEFICI", kAmountPicture);
  }
  // The instalment depends on the 20 % and on both deductions, so leaving any of them recomputes
  // it. It may go negative: 200 − 150 − 100 gives −50.00.
  if (left_one_of({"MINGRESOS", "MGASTOS", "MCOEFICI", "MPAGOS", "MRETENCIO"}))
    set("MCUOTAEMP", cents(number("MCOEFICI") - number("MPAGOS") - number("MRETENCIO")));
  // Only leaving the farming revenue proposes its 2 %. The result is redrawn so that it can still
  // be edited by hand.
  if (left_one_of({"MVENTAS"})) {
    set("MCOEFIAGR", cents(rt::Decimal(number("MVENTAS")) * kFarmingRate));
    rt::show_field(14, kCol, "MCOEFIAGR", kAmountPicture);
  }
  // The farming instalment may also be negative. The sum below runs on every editing pass and is
  // floored at zero, so −50.00 + 30.00 stores MINGRESO 0.
  if (left_one_of({"MVENTAS", "MCOEFIAGR", "MRETENAGR"}))
    set("MCUOTAAGR", cents(number("MCOEFIAGR") - number("MRETENAGR")));
  set("MINGRESO", std::max(0.0, cents(number("MCUOTAEMP") + number("MCUOTAAGR"))));
}

// The variable of screen row r is `kVars[r − 5]`. The empty names stand at rows 7 and 12, which
// the groups 5–6, 8–11 and 13–16 never ask for. Each field runs `F_130` when it is left.
FieldGroup row_amounts(int first, int last) {
  static constexpr const char* kVars[] = {"MINGRESOS", "MGASTOS",   "",          "MCOEFICI",  "MPAGOS", "MRETENCIO",
                                          "MCUOTAEMP", "",          "MVENTAS",   "MCOEFIAGR", "MRETENAGR",
                                          "MCUOTAAGR"};
  FieldGroup group;
  for (int row = first; row <= last; ++row) group.fields.push_back(amount(row, kCol, kVars[row - 5], F_130));
  return group;
}

}  // namespace

bool F_130() {
  // Outside an editing pass nothing is recomputed; the stored values are only shown.
  if (editing_pass()) recompute_left_field();
  show_amount(7, kCol, number("MDIFERENC"));
  show_amount(11, kCol, number("MCUOTAEMP"));
  show_amount(16, kCol, number("MCUOTAAGR"));
  show_amount(17, kCol, number("MINGRESO"));
  // D is the sum of instalments less MDED400. It is stored as MDIF400, then reduced by earlier
  // negatives and the housing deduction, and the outcome is kept in MDIF400ANT.
  const double d = cents(number("MINGRESO") - number("MDED400"));
  set("MDIF400", d);
  const double result = apply_earlier_reductions(d, number("MDED400ANT"), number("MDEDVIVHAB")).result;
  set("MDIF400ANT", result);
  show_amount(19, kCol, result);
  // Row 21 shows the result less what an earlier return paid, without storing it: 300.00 − 100.00
  // shows 200.00.
  show_amount(21, kCol, cents(result - number("MINGCOMPLE")));
  return true;
}

void M130() {
  DeclarationEntry entry{.model = "130", .period = period_key(Period::Quarter), .area = model_entry("130").area};
  // The net income shown before anything is edited carries the amount kept in SIMREN1.
  entry.on_load = [] {
    auto& v = rt::globals();
    v.declare("MDIFERENC", cents(number("MINGRESOS") - number("MGASTOS") + number("MSIMREN1")));
    // These two start at zero until `F_130` runs and fills them.
    v.declare("MDIF400", 0.0);
    v.declare("MDIF400ANT", 0.0);
  };
  FieldGroup reductions{amount(18, 19, "MDED400", F_130),
                        amount(18, 47, "MDED400ANT", F_130),
                        amount(19, 19, "MDEDVIVHAB", F_130),
                        earlier_receipt(20, 39),
                        earlier_payment(20, kCol, recalculating(F_130)),
                        payment_account(21, 8, "Cuenta bancaria. En blanco : Efectivo/NRC Internet")};
  // The reductions group follows the three amount groups. `F_130` runs again after the display
  // pass, so the computed rows appear even before any field is left.
  EntryScreen screen{.template_key = "4A",
                     .option = "1.4",
                     .groups = {row_amounts(5, 6), row_amounts(8, 11), row_amounts(13, 16), std::move(reductions)},
                     .recompute = [] { F_130(); },
                     .recompute_after = Recompute::DisplayPass,
                     .on_revise = propose_declarant_account};
  entry.screens.push_back(std::move(screen));
  run_declaration(entry);
}

}  // namespace taxelia
