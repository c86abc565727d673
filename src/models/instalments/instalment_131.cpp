// The 131: the instalment of the self-employed taxed by fixed modules. Five activity lines
// (heading, net yield, employees, quota), two revenue volumes at 2 %, the withholdings and the
// reductions. The activities are the fields 14 to 33 of LIQFRACC, edited in the lists A_EPI,
// A_REN, A_ASA and A_CUO.
#include <string>
#include <vector>

#include "declarants/entry_cycle.h"
#include "declarants/entry_cycle_routines.h"
#include "models/instalments/instalments.h"
#include "models/instalments/instalments_rules.h"
#include "models/instalments/screen_fields.h"
#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/decimal.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

using namespace instalment;

constexpr int kActivities = 5;
constexpr std::size_t kFirstActivityField = 14;  // EPI1, REN1, ASA1, CUO1, EPI2 ...
// The order is the `what` index of `activity_field`, which both `load_activities` and
// `store_activities` rely on.
constexpr const char* kLists[] = {"A_EPI", "A_REN", "A_ASA", "A_CUO"};
constexpr int kHeadingCol = 26, kYieldCol = 34, kEmployeesCol = 51, kPercentCol = 60, kQuotaCol = 65;
// Clearing a blanked line writes spaces from `kYieldCol` through this column, 45 characters.
constexpr int kLastCol = 78;
constexpr int kFirstLineRow = 6;
constexpr double kRevenueRate = 0.02;

rt::Variables& vars() { return rt::globals(); }
double cents(const rt::Decimal& value) { return rt::round_half_away(value, 2); }

std::string item(const char* list, int line) { return std::string(list) + "[" + std::to_string(line) + "]"; }
double item_number(const char* list, int line) { return vars().number(item(list, line)); }
int row_of(int line) { return kFirstLineRow + line - 1; }

std::size_t activity_field(int line, std::size_t what) {
  return kFirstActivityField + static_cast<std::size_t>(line - 1) * 4 + what;
}

// The line of the activity field being left ("A_REN[3]" is line 3).
int line_left() {
  // Reads the number after '[' in the name of the field being left; a name without '[' gives 0.
  const std::string& var = rt::getlist().current_var();
  const std::size_t open = var.find('[');
  return open == std::string::npos ? 0 : static_cast<int>(rt::val(var.substr(open + 1)));
}

// Refreshes an activity line after one of its fields was left (n 1 to 3), or only shows its
// percentage (n 0 and 4). A line whose heading was blanked is cleared and the rest of it skipped.
void refresh_line(int n, int line) {
  // The percentage comes from the employee count and is drawn only for a line with a heading.
  const int row = row_of(line);
  const bool blank = heading_blank(vars().text(item("A_EPI", line)));
  const int percentage = activity_percentage(item_number("A_ASA", line));
  if (!blank) rt::console().screen().write(row, kPercentCol, std::to_string(percentage));
  // Leaving a blanked heading zeroes the yield, employees and quota, and wipes them from the
  // screen. It then abandons the line so the cursor does not visit the cleared fields.
  if (n == 1 && blank) {
    for (const char* list : {"A_REN", "A_ASA", "A_CUO"}) vars().set(item(list, line), 0);
    rt::console().screen().write(row, kYieldCol, std::string(kLastCol - kYieldCol + 1, ' '));
    rt::getlist().abandon();
  } else if (n >= 1 && n <= 3) {
    // Leaving the heading, yield or employees recomputes the quota from the yield at the line's
    // percentage. Leaving the quota (n 4) keeps what was typed.
    vars().set(item("A_CUO", line), cents(rt::Decimal(item_number("A_REN", line)) * rt::percent(percentage)));
    rt::show_field(row, kQuotaCol, item("A_CUO", line), kAmountPicture);
  }
}

// With n 0 every line is refreshed, otherwise only the line left. The totals always add all five
// lines; the sum of yields is only shown, while the sum of quotas becomes MCUOTAEMP.
void refresh_activities(int n) {
  if (n == 0)
    for (int line = 1; line <= kActivities; ++line) refresh_line(n, line);
  else
    refresh_line(n, line_left());
  double yields = 0, quotas = 0;
  for (int line = 1; line <= kActivities; ++line) {
    yields += item_number("A_REN", line);
    quotas += item_number("A_CUO", line);
  }
  set("MCUOTAEMP", cents(quotas));
  show_amount(11, kYieldCol, cents(yields));
  show_amount(11, kQuotaCol, number("MCUOTAEMP"));
}

// 2 % of a revenue volume, shown again.
void propose_quota(const char* volume, const char* quota, int row) {
  set(quota, cents(rt::Decimal(number(volume)) * kRevenueRate));
  rt::show_field(row, kQuotaCol, quota, kAmountPicture);
}

// Wraps `F_131(n)` as the condition a field checks when it is left.
Condition recalc(int n) {
  return recalculating([n] { return F_131(n); });
}

// The heading and employee fields take the `recalc` conditions for 1 and 3. The yield and quota go
// through `amount` with plain calls for 2 and 4.
FieldGroup activity_line(int line) {
  const int row = row_of(line);
  return {{row, kHeadingCol, item("A_EPI", line), "!!!.!!", {}, recalc(1)},
          amount(row, kYieldCol, item("A_REN", line), [] { return F_131(2); }),
          {row, kEmployeesCol, item("A_ASA", line), "99", {}, recalc(3)},
          amount(row, kQuotaCol, item("A_CUO", line), [] { return F_131(4); })};
}

// Builds the four working lists A_EPI, A_REN, A_ASA and A_CUO, five values each, from fields 14 to
// 33 of the current record. MSUMCUOTA starts at zero until `F_131` sums it.
void load_activities() {
  const rt::Table& table = areas().current();
  for (std::size_t what = 0; what < 4; ++what) {
    rt::List values;
    for (int line = 1; line <= kActivities; ++line) values.push_back(table.get(activity_field(line, what)));
    vars().declare(kLists[what], std::move(values));
  }
  vars().declare("MSUMCUOTA", 0.0);
}

// Writes the lists back into the same fields, in the same order `load_activities` read them.
void store_activities(const rt::Table& table, std::string& record) {
  for (std::size_t what = 0; what < 4; ++what)
    for (int line = 1; line <= kActivities; ++line)
      table.fill(record, activity_field(line, what), vars().get(item(kLists[what], line)));
}

}  // namespace

// Each stage runs only for n below its bound, so a later field recomputes only what follows it. n
// 10 only redoes MINGRESO, n 9 also MDIFERENC, and n 12 or 13 only show.
bool F_131(int n) {
  if (n < 5) refresh_activities(n);
  if (n == 5) propose_quota("MVENTAACT", "MCUOTAACT", 13);
  if (n == 7) propose_quota("MVENTAAGR", "MCUOTAAGR", 15);
  if (n < 9) {
    set("MSUMCUOTA", cents(number("MCUOTAEMP") + number("MCUOTAACT") + number("MCUOTAAGR")));
    show_amount(16, kQuotaCol, number("MSUMCUOTA"));
  }
  // The difference is the sum of quotas less withholdings and MDED400, and it may be negative.
  if (n < 10) set("MDIFERENC", cents(number("MSUMCUOTA") - number("MRETENCIO") - number("MDED400")));
  if (n < 12)
    set("MINGRESO", apply_earlier_reductions(number("MDIFERENC"), number("MDED400ANT"), number("MDEDVIVHAB")).result);
  show_amount(19, kQuotaCol, number("MINGRESO"));
  // Row 21 shows the result less the earlier return's payment, without storing it.
  show_amount(21, kQuotaCol, cents(number("MINGRESO") - number("MINGCOMPLE")));
  return true;
}

void M131() {
  DeclarationEntry entry{.model = "131", .period = period_key(Period::Quarter), .area = model_entry("131").area};
  // These record fields are edited under other names, matching the labels `form_131` gives them:
  // RETENAGR is the second revenue volume and PAGOS the difference.
  entry.renamed = {{"VENTAS", "MVENTAACT"}, {"COEFIAGR", "MCUOTAACT"}, {"RETENAGR", "MVENTAAGR"}, {"PAGOS", "MDIFERENC"}};
  entry.on_load = load_activities;
  entry.on_save = store_activities;

  EntryScreen screen{.template_key = "4B", .option = "1.4"};
  for (int line = 1; line <= kActivities; ++line) screen.groups.push_back(activity_line(line));
  // Makes an amount field that runs `F_131(n)` when left.
  const auto a = [](int row, int col, const char* var, int n, const char* text = "") {
    return amount(row, col, var, [n] { return F_131(n); }, text);
  };
  // Leaving the first volume (5) proposes its 2 %; leaving its quota (6) keeps the typed value and
  // only resums.
  screen.groups.push_back({a(13, 28, "MVENTAACT", 5), a(13, kQuotaCol, "MCUOTAACT", 6)});
  screen.groups.push_back({a(15, 28, "MVENTAAGR", 7), a(15, kQuotaCol, "MCUOTAAGR", 8)});
  // MRETENCIO and MDED400 share stage 9, which recomputes the difference and the result.
  // MDED400ANT (10) and MDEDVIVHAB (11) only redo the result.
  screen.groups.push_back({a(17, kQuotaCol, "MRETENCIO", 9), a(18, 19, "MDED400", 9), a(18, 47, "MDED400ANT", 10),
                           a(19, 19, "MDEDVIVHAB", 11)});
  // Stages 12 and 13 fall past every bound in `F_131`, so leaving these fields only redraws rows
  // 19 and 21.
  screen.groups.push_back({earlier_receipt(20, 39), earlier_payment(20, kQuotaCol, recalc(12)),
                           {21, 8, "MBANCO", std::string(22, '!'), {}, recalc(13)}});
  screen.recompute = [] { F_131(0); };
  screen.recompute_after = Recompute::DisplayPass;
  // The declarant's account is proposed only when it has one.
  screen.on_revise = [] {
    // BANCO is read from the declarant area's table; a blank value leaves the account field
    // untouched.
    if (!rt::is_blank(areas().table(kDeclarantArea)->get("BANCO").text())) propose_declarant_account();
  };
  entry.screens.push_back(std::move(screen));
  run_declaration(entry);
}

}  // namespace taxelia
