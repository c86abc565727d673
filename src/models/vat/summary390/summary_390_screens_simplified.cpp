// Screens 10 and 11 of the annual summary, the simplified regime: three module activities side
// by side, then the activities assessed on their income and the further quotas. The rows are
// edited in the lists A_EPIG, A_MOD1..A_MOD7, A_IMP1..A_IMP11, A_IND1, A_IND2, A_CUOT and A_REDU.
#include <string>
#include <vector>

#include "models/vat/summary390/summary_390_fields.h"
#include "models/vat/summary390/summary_390_screens.h"
#include "models/vat/simplified/simplified_lists.h"
#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia::summary390 {
namespace {

// Builds the two simplified-regime screens of the annual summary and the stage routines that
// recompute a row when one of its fields is left. Rows 1 to 3 stand side by side, each as two
// groups whose second applies only while the row has an epigraph. Rows 4 to 7 take one line each,
// followed by the further quotas and deductions. A routine rederives only the values after the
// stage reached, so a typed later value is kept until a field it depends on is left. F_39043 folds
// every row's quota, the further quotas and the deductions into MLIQSIM.
rt::Variables& vars() { return rt::globals(); }

constexpr const char* kRowAmount = "999,999.99";
constexpr const char* kTotalPicture = "9999,999.99";
constexpr int kTotalCol = 67;

std::string item(const std::string& list, int r) { return list_item(list, r); }
std::string mod(int k) { return "A_MOD" + std::to_string(k); }
std::string imp(int k) { return "A_IMP" + std::to_string(k); }
double at(const std::string& list, int r) { return number(item(list, r)); }
void put(const std::string& list, int r, double value) { vars().set(item(list, r), value); }
// Row r is shifted 0, 22 or 44 columns, so row 3's amounts sit at column 25 + 44 = 69.
int offset(int r) { return 22 * (r - 1); }

bool epigraph_empty(int r) {
  const std::string e = vars().text(item("A_EPIG", r));
  return rt::is_blank(rt::substr(e, 1, 3));
}

double quota_sum(int from, int to) {
  double total = 0;
  for (int r = from; r <= to; ++r) total += at("A_CUOT", r);
  return cents(total);
}

// F_39043: the simplified-regime result.
void F_39043() {
  set("MLIQSIM", quota_sum(1, kSimplifiedRows));
  // MLIQSIM is rewritten in three shown steps: the quotas of the seven rows, plus the three
  // further quotas, less the two deductions. 300 + 50 − 20 leaves 330.
  show(12, kTotalCol, number("MLIQSIM"), kTotalPicture);
  set("MLIQSIM", cents(number("MLIQSIM") + sum({"MSIMDEVADQ", "MSIMDEVINM", "MSIMDEVSUJ"})));
  show(16, kTotalCol, number("MLIQSIM"), kTotalPicture);
  const double deductible = sum({"MSIMDEDINM", "MSIMDEDREG"});
  show(20, kTotalCol, deductible, kTotalPicture);
  set("MLIQSIM", cents(number("MLIQSIM") - deductible));
  show(21, kTotalCol, number("MLIQSIM"), kTotalPicture);
}

// F_39041 (stage, module row r). The reduction the returns of the year applied is kept.
void F_39041(int stage, int r) {
  const int col = 25 + offset(r);
  // Stages: 1 the seven amounts, 3 A_IMP9, 4 A_IND1, 5 A_IMP10, 6 A_IND2, 7 A_IMP11, 10 the
  // screen's recompute, 11 the refresh after clearing. A_IMP10 is 1,000 less a reduction of 100
  // and A_IMP9 of 50, times index 1, giving 850; leaving A_IMP10 keeps the typed value.
  if (stage < 2) {
    double total = 0;
    for (int k = 1; k <= 7; ++k) total += at(imp(k), r);
    put(imp(8), r, cents(total));
  }
  if (stage < 11) show(15, col, at(imp(8), r), kRowAmount);
  if (stage < 5) {
    put(imp(10), r, cents((rt::Decimal(at(imp(8), r)) - at("A_REDU", r) - at(imp(9), r)) * at("A_IND1", r)));
    show(17, col, at(imp(10), r), kRowAmount);
  }
  // Stage 10 shows the minimum but keeps the stored quota; stage 11 shows neither.
  if (stage < 8 || stage == 10) {
    const double minimum =
        cents(cents(rt::Decimal(at(imp(8), r)) * at("A_IND1", r) * rt::percent(at("A_IND2", r))) + at(imp(11), r));
    show(19, col, minimum, kRowAmount);
    if (stage < 8) {
      // The larger of the minimum and A_IMP10: 850 against 600 gives 850.
      put("A_CUOT", r, minimum > at(imp(10), r) ? minimum : at(imp(10), r));
      show(20, col, at("A_CUOT", r), kRowAmount);
    }
  }
  show(21, 66, quota_sum(1, kModuleRows));
}

// F_39042 (stage, income row r).
void F_39042(int stage, int r) {
  const int row = r + 3;
  if (stage < 3) {
    // Stages 1 and 2 rederive A_IMP8 as income times index, 20,000 at 0.05 giving 1,000; leaving
    // A_IMP8 (stage 3) keeps what was typed.
    put(imp(8), r, cents(rt::Decimal(at("A_MOD1", r)) * at("A_IND1", r)));
    show(row, 46, at(imp(8), r), kRowAmount);
  }
  if (stage < 5) {
    // The quota is A_IMP8 less A_IMP9, 1,000 − 200 = 800. Stage 5 keeps a typed quota and stage 6
    // only refreshes totals.
    put("A_CUOT", r, cents(at(imp(8), r) - at(imp(9), r)));
    show(row, 68, at("A_CUOT", r), kRowAmount);
  }
  show(11, kTotalCol, quota_sum(kModuleRows + 1, kSimplifiedRows), kTotalPicture);
  F_39043();
}

void clear_row(int r) {
  for (int k = 1; k <= 7; ++k) put(mod(k), r, 0);
  for (int k = 1; k <= 11; ++k) put(imp(k), r, 0);
  // A cleared module row gets index 1, an income row 0; only module rows have a reduction.
  put("A_IND1", r, is_module_row(r) ? 1 : 0);
  put("A_IND2", r, 0);
  put("A_CUOT", r, 0);
  if (is_module_row(r)) put("A_REDU", r, 0);
}

// A field whose recalculation stage runs when it is left; a value that makes the row too large
// for its packed text is refused there, as on the 303.
Condition stage_of(int stage, int r, void (*routine)(int, int)) {
  // The routine runs before the fit check, so the row's new values are already written and shown
  // even when the field is kept.
  return [stage, r, routine] {
    F_NADA("[+]");
    routine(stage, r);
    return simplified_row_fits(r, IncomeLabels::ByRow);
  };
}

std::vector<FieldGroup> module_activity(int r) {
  const int off = offset(r);
  FieldGroup first{{6, 26 + off, item("A_EPIG", r), "###.#", help("Epígrafe IAE. En blanco no hay"), [r, off] {
                      // F_NULO390: an empty epigraph (blanks and the point) clears the row's box.
                      const bool empty = epigraph_empty(r);
                      return F_NULO(rt::Value(empty ? "" : "x"), 8, 14 + off, 20, 34 + off);
                    }}};
  for (int k = 1; k <= 7; ++k) {
    first.fields.push_back({7 + k, 14 + off, item(mod(k), r), kRowAmount, calculator(), recalculating()});
    first.fields.push_back({7 + k, 25 + off, item(imp(k), r), kRowAmount, calculator(), stage_of(1, r, F_39041)});
  }
  first.after = [r] {
    // A row whose epigraph was emptied is wiped only on an editing pass; stage 11 then shows its
    // zeroes and the new total.
    if (epigraph_empty(r) && editing_pass()) {
      clear_row(r);
      F_39041(11, r);
    }
  };
  // The stage numbers do not follow the rows: A_IND2 on row 19 is stage 6 and A_IMP11 on row 18 is
  // stage 7. Either one rederives the minimum and quota but not A_IMP10.
  FieldGroup second{{16, 25 + off, item(imp(9), r), kRowAmount, calculator(), stage_of(3, r, F_39041)},
                    {17, 14 + off, item("A_IND1", r), "9.99", calculator(), stage_of(4, r, F_39041)},
                    {17, 25 + off, item(imp(10), r), kRowAmount, calculator(), stage_of(5, r, F_39041)},
                    {18, 25 + off, item(imp(11), r), kRowAmount, calculator(), stage_of(7, r, F_39041)},
                    {19, 14 + off, item("A_IND2", r), "99", calculator(), stage_of(6, r, F_39041)},
                    {20, 25 + off, item("A_CUOT", r), kRowAmount, calculator(), recalculating()}};
  second.applies = [r] { return !epigraph_empty(r); };
  return {first, second};
}

FieldGroup income_activity(int r) {
  const int row = r + 3;
  FieldGroup g{{row, 22, item("A_EPIG", r), "99", [] { return F_WHEN(2, ""); },
                [r, row] { return F_NULO(rt::Value(rt::alltrim(vars().text(item("A_EPIG", r)))), row, 26, row, 78); }},
               {row, 27, item(mod(1), r), "9999,999.99", calculator(), stage_of(1, r, F_39042)},
               {row, 39, item("A_IND1", r), "9.999", calculator(), stage_of(2, r, F_39042)},
               {row, 46, item(imp(8), r), kRowAmount, calculator(), stage_of(3, r, F_39042)},
               {row, 57, item(imp(9), r), kRowAmount, calculator(), stage_of(4, r, F_39042)},
               {row, 68, item("A_CUOT", r), kRowAmount, calculator(), stage_of(5, r, F_39042)}};
  g.after = [r] {
    // Unlike a module row, a blank code wipes the row on any pass.
    if (rt::is_blank(vars().text(item("A_EPIG", r)))) {
      clear_row(r);
      F_39042(6, r);
    }
  };
  return g;
}

EntryField further_quota(int row, const char* var) {
  return {row, kTotalCol, var, kTotalPicture, calculator(), recalculating(F_39043)};
}

EntryScreen simplified_screen(std::vector<FieldGroup> groups, std::function<void()> recompute,
                              std::function<void()> pack) {
  EntryScreen screen{.template_key = "NO", .option = "1.5"};
  screen.groups = std::move(groups);
  screen.recompute = std::move(recompute);
  screen.after_editing = std::move(pack);
  screen.applies = simplified_block_applies;
  return screen;
}

}  // namespace

bool simplified_block_applies() {
  return rt::substr(vars().text("MIVA"), 1, 4).find('D') != std::string::npos;
}

void clear_simplified_rows() {
  for (int r = 1; r <= kSimplifiedRows; ++r) {
    vars().set("MSIM" + std::to_string(r), std::string(kPackedRowLength, ' '));
    set("MSIMCUO" + std::to_string(r), 0);
  }
  set("MLIQSIM", 0);
}

std::vector<EntryScreen> simplified_screens() {
  std::vector<FieldGroup> modules;
  for (int r = 1; r <= kModuleRows; ++r)
    for (FieldGroup& g : module_activity(r)) modules.push_back(std::move(g));
  std::vector<FieldGroup> incomes;
  for (int r = kModuleRows + 1; r <= kSimplifiedRows; ++r) incomes.push_back(income_activity(r));
  incomes.push_back({further_quota(13, "MSIMDEVADQ"), further_quota(14, "MSIMDEVSUJ"), further_quota(15, "MSIMDEVINM")});
  incomes.push_back({further_quota(18, "MSIMDEDINM"), further_quota(19, "MSIMDEDREG")});
  return {simplified_screen(std::move(modules),
                            [] {
                              for (int r = 1; r <= kModuleRows; ++r) F_39041(10, r);
                            },
                            [] { pack_simplified_lists(1, kModuleRows, IncomeLabels::ByRow); }),
          simplified_screen(std::move(incomes),
                            [] {
                              show(5, kTotalCol, quota_sum(1, kModuleRows), kTotalPicture);
                              // Stage 6 recomputes nothing of row 4; it only shows the income
                              // total and reruns F_39043.
                              F_39042(6, kModuleRows + 1);
                            },
                            [] { pack_simplified_lists(kModuleRows + 1, kSimplifiedRows, IncomeLabels::ByRow); })};
}

}  // namespace taxelia::summary390
