// The 303's simplified-regime screens: three module activities side by side, then the four
// income-assessed activities and the further quotas, in the first three quarters (template
// "5B" and the one after it) or in the fourth ("5C" and the one after it). The rows live in the
// lists A_EPIG, A_MOD1..A_MOD7, A_IMP1..A_IMP11, A_IND1, A_IND2, A_CUOT and A_REDU while the
// screens are on, and go back to their packed strings when an edited screen is accepted.
#include <numeric>
#include <string>

#include "models/vat/simplified/simplified_lists.h"
#include "models/vat/vat.h"
#include "models/vat/vat303/vat_303_screens.h"
#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/decimal.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace vat303 {
namespace {

constexpr const char* kRowPicture = "999,999.99";
constexpr const char* kBlockPicture = "9999,999.99";
// Column of the block totals; in the fourth quarter the further-quota fields move to column 49 but
// the totals stay here.
constexpr int kBlockCol = 67;

rt::Variables& vars() { return rt::globals(); }
// Rounds half away from zero to cents; put stores every list value through it.
double cents(const rt::Decimal& value) { return rt::round_half_away(value, 2); }

// item gives the name of the variable that holds a list's row; at reads it as a number and put
// writes it in cents.
std::string item(const std::string& list, int row) { return list_item(list, row); }
std::string imp(int n, int row) { return item("A_IMP" + std::to_string(n), row); }
std::string mod(int n, int row) { return item("A_MOD" + std::to_string(n), row); }
double at(const std::string& list, int row) { return vars().number(item(list, row)); }
void put(const std::string& list, int row, const rt::Decimal& value) { vars().set(item(list, row), cents(value)); }
// Each module activity sits 22 columns to the right of the one before: row 1 at 0, row 2 at 22,
// row 3 at 44.
int offset(int row) { return 22 * (row - 1); }

bool fourth_quarter() { return rt::substr(vars().text("MPERIODO"), 3, 2) == "4T"; }

bool fits(int row) { return simplified_row_fits(row, IncomeLabels::FromOne); }
void pack_rows(int first, int last) { pack_simplified_lists(first, last, IncomeLabels::FromOne); }

bool epigraph_empty(int row) {
  // Padded to five characters, the epigraph counts as empty when its first three and fifth
  // characters are blank; the fourth holds the point of the picture "###.#".
  const std::string e = rt::padr(vars().text(item("A_EPIG", row)), 5);
  return rt::is_blank(e.substr(0, 3)) && rt::is_blank(e.substr(4, 1));
}

double module_quotas() { return cents(at("A_CUOT", 1) + at("A_CUOT", 2) + at("A_CUOT", 3)); }
double income_quotas() {
  return cents(at("A_CUOT", 4) + at("A_CUOT", 5) + at("A_CUOT", 6) + at("A_CUOT", 7));
}

void show_item(int row, int col, const std::string& var) { rt::show_field(row, col, var, kRowPicture); }

// F_NULO303: an empty epigraph clears the activity's box and ends the entry of its fields.
bool F_NULO303(int row) {
  if (epigraph_empty(row)) {
    // Clears rows 8 to 20 of this activity's columns and abandons the rest of the field list.
    rt::console().screen().clear_region(8, 14 + offset(row), 20, 34 + offset(row));
    rt::getlist().abandon();
  }
  return true;
}

void clear_row(int row) {
  for (int n = 1; n <= 7; ++n) vars().set(mod(n, row), 0.0);
  for (int n = 1; n <= 11; ++n) vars().set(imp(n, row), 0.0);
  // A cleared module row keeps an index of 1 while an income row gets 0, and only module rows have
  // a reduction to clear.
  put("A_IND1", row, is_module_row(row) ? 1 : 0);
  for (const char* list : {"A_IND2", "A_CUOT"}) put(list, row, 0);
  if (is_module_row(row)) put("A_REDU", row, 0);
}

// Module rows run F_30341 or F_30351 and income rows F_30342 or F_30352; n is the stage the
// calculation starts from, later stages being redone.
Condition stage(bool fourth, int n, int row) {
  return recalculating([fourth, n, row] {
    if (is_module_row(row)) return fourth ? F_30341(n, row) : F_30351(n, row);
    return fourth ? F_30342(n, row) : F_30352(n, row);
  });
}

EntryField row_field(int screen_row, int col, std::string var, const char* picture, Condition valid,
                     Condition when = help(4)) {
  return {screen_row, col, std::move(var), picture, std::move(when), std::move(valid)};
}

FieldGroup module_units(bool fourth, int row) {
  const int off = offset(row);
  // The epigraph on row 6, then seven pairs on rows 8 to 14: units at column 14 and amount at
  // column 25, both moved by the activity's offset.
  FieldGroup g{{6, 26 + off, item("A_EPIG", row), "###.#", help(1, "Epígrafe IAE. En blanco no hay"),
                [row] { return F_NULO303(row); }}};
  for (int n = 1; n <= 7; ++n) {
    g.fields.push_back(row_field(7 + n, 14 + off, mod(n, row), kRowPicture, release_calculator()));
    g.fields.push_back(row_field(7 + n, 25 + off, imp(n, row), kRowPicture, stage(fourth, 1, row)));
  }
  g.after = [fourth, row] {
    // Only an emptied epigraph on an editing pass clears the row; stage 11 then skips the row's
    // own sums and only refreshes the module total.
    if (!epigraph_empty(row) || !editing_pass()) return;
    clear_row(row);
    (void)(fourth ? F_30341(11, row) : F_30351(11, row));
  };
  return g;
}

FieldGroup module_rest(bool fourth, int row) {
  const int off = offset(row);
  FieldGroup g;
  // The first three quarters take the reduction and both indexes; the fourth adds amounts 9, 10
  // and 11 to the reduction, on rows down to 20.
  if (!fourth) {
    g.fields = {row_field(16, 25 + off, item("A_REDU", row), kRowPicture, stage(false, 3, row)),
                row_field(17, 14 + off, item("A_IND1", row), "9.99", stage(false, 4, row)),
                row_field(18, 14 + off, item("A_IND2", row), "99.99", stage(false, 6, row)),
                row_field(18, 25 + off, item("A_CUOT", row), kRowPicture, release_calculator())};
  } else {
    g.fields = {row_field(16, 25 + off, item("A_REDU", row), kRowPicture, stage(true, 3, row)),
                row_field(17, 25 + off, imp(9, row), kRowPicture, stage(true, 3, row)),
                row_field(18, 14 + off, item("A_IND1", row), "9.99", stage(true, 4, row)),
                row_field(18, 25 + off, imp(10, row), kRowPicture, stage(true, 5, row)),
                row_field(19, 25 + off, imp(11, row), kRowPicture, stage(true, 7, row)),
                row_field(20, 14 + off, item("A_IND2", row), "99", stage(true, 6, row)),
                row_field(20, 25 + off, item("A_CUOT", row), kRowPicture, release_calculator())};
  }
  // The rest of an activity is skipped while editing when its epigraph is empty.
  g.applies = [row] { return !(epigraph_empty(row) && editing_pass()); };
  return g;
}

// The calculated values of the module activities, shown with the display pass.
void show_module_figures(bool fourth) {
  // Shows amount 8 of each activity and, outside the fourth quarter, amount 10; the total goes on
  // row 21 or 19, the rows show_module_total uses.
  for (int row = 1; row <= kModuleRows; ++row) {
    show_item(15, 25 + offset(row), imp(8, row));
    if (!fourth) show_item(17, 25 + offset(row), imp(10, row));
  }
  show(fourth ? 21 : 19, 66, module_quotas(), kTotalPicture);
}

FieldGroup income_row(bool fourth, int row) {
  // Income rows 4 to 7 sit on screen rows 8 to 11.
  const int r = row + 4;
  // The "." of the first code skips every row after it; a skip of an earlier pass is forgotten.
  Condition when = row == 4 ? Condition([] {
    rt::globals().set("M_SALTO", " ");
    return F_WHEN(2, "");
  })
                            : help(2);
  FieldGroup g{row_field(r, 22, item("A_EPIG", row), "99", [r] {
                 return F_NULO(rt::Value(rt::alltrim(rt::globals().text(rt::getlist().current_var()))), r, 26, r, 78);
               }, std::move(when)),
               row_field(r, 27, mod(1, row), kBlockPicture, stage(fourth, 1, row)),
               row_field(r, 39, item("A_IND1", row), "9.999", stage(fourth, 2, row)),
               row_field(r, 46, imp(8, row), kRowPicture, stage(fourth, 3, row)),
               fourth ? row_field(r, 57, imp(9, row), kRowPicture, stage(true, 4, row))
                      : row_field(r, 57, item("A_IND2", row), "999.99", stage(false, 4, row)),
               row_field(r, 68, item("A_CUOT", row), kRowPicture, stage(fourth, 5, row))};
  // Row 4 always applies; later rows are skipped on an editing pass once M_SALTO is "+".
  g.applies = [row] { return row == 4 || !editing_pass() || rt::globals().text("M_SALTO") != "+"; };
  g.after = [fourth, row] {
    // An emptied code clears the row; stage 6 then only refreshes the income quotas and the block
    // totals.
    if (!editing_pass() || !rt::is_blank(rt::globals().text(item("A_EPIG", row)))) return;
    clear_row(row);
    (void)(fourth ? F_30342(6, row) : F_30352(6, row));
  };
  return g;
}

// The further quotas: the skip key of the income rows no longer applies (their amounts take a
// decimal point).
EntryField block_field(int row, int col, const char* var, bool fourth) {
  const Condition when = [] {
    F_NADA("[.]");
    return F_WHEN(4, "");
  };
  return {row, col, var, kBlockPicture, when, recalculating(fourth ? F_30343 : F_30353)};
}

std::vector<EntryScreen> screens(bool fourth) {
  EntryScreen modules{.template_key = fourth ? "5C" : "5B", .option = "1.5"};
  for (int row = 1; row <= kModuleRows; ++row) {
    modules.groups.push_back(module_units(fourth, row));
    modules.groups.push_back(module_rest(fourth, row));
  }
  modules.recompute = [fourth] { show_module_figures(fourth); };
  modules.after_editing = [] { pack_rows(1, kModuleRows); };

  EntryScreen incomes{.template_key = "NO", .option = "1.5"};
  for (int row = kModuleRows + 1; row <= kSimplifiedRows; ++row) incomes.groups.push_back(income_row(fourth, row));
  // The further quotas sit at column 49 in the fourth quarter and at kBlockCol otherwise.
  const int col = fourth ? 49 : kBlockCol;
  // Only the fourth quarter asks for MSIMCUOTRI, the earlier quarters' quota, so its other accrued
  // fields move down a row.
  if (fourth)
    incomes.groups.push_back({block_field(14, col, "MSIMCUOTRI", true), block_field(15, col, "MSIMDEVADQ", true),
                              block_field(16, col, "MSIMDEVINM", true), block_field(17, col, "MSIMDEVSUJ", true)});
  else
    incomes.groups.push_back({block_field(14, col, "MSIMDEVADQ", false), block_field(15, col, "MSIMDEVINM", false),
                              block_field(16, col, "MSIMDEVSUJ", false)});
  incomes.groups.push_back({block_field(18, col, "MSIMDEDINM", fourth), block_field(19, col, "MSIMDEDREG", fourth)});
  incomes.recompute = [fourth] {
    show(5, kBlockCol, number("MSUMCUO"), kBlockPicture);
    show(12, kBlockCol, income_quotas(), kBlockPicture);
    (void)(fourth ? F_30343() : F_30353());
  };
  incomes.recompute_after = Recompute::EveryPass;
  incomes.after_editing = [] { pack_rows(kModuleRows + 1, kSimplifiedRows); };

  // Both screens need the letter D, and only the pair matching the period's quarter applies.
  const auto applies = [fourth] { return letters_have("D") && fourth_quarter() == fourth; };
  modules.applies = applies;
  incomes.applies = applies;
  return {std::move(modules), std::move(incomes)};
}

// Stages of a module row common to both periods: the sum of the module quotas and the quota
// after the reductions and the index.
void module_sum_and_net(int stage_n, int row, int net_row) {
  const int col = 25 + offset(row);
  // Stage 1 sums amounts 1 to 7 into amount 8; stages below 5 recompute amount 10 as (amount 8 -
  // reduction - amount 9) × index 1, e.g. (1000 - 100 - 0) × 1 = 900.
  if (stage_n < 2) {
    double sum = 0;
    for (int n = 1; n <= 7; ++n) sum += vars().number(imp(n, row));
    vars().set(imp(8, row), cents(sum));
  }
  if (stage_n < 11) show_item(15, col, imp(8, row));
  if (stage_n < 5) {
    vars().set(imp(10, row), cents((rt::Decimal(vars().number(imp(8, row))) - at("A_REDU", row) -
                                    vars().number(imp(9, row))) *
                                   at("A_IND1", row)));
    show_item(net_row, col, imp(10, row));
  }
}

void show_module_total(int screen_row) {
  set("MSUMCUO", module_quotas());
  show(screen_row, 66, number("MSUMCUO"), kTotalPicture);
}

// Rows 4 to 7: the income times its index, and the row's quota by the period's rule.
bool income_stages(int stage_n, int row, bool fourth) {
  const int r = row + 4;
  // Stages 1 and 2 set amount 8 to the income times index 1, e.g. 20000 × 0.5 = 10000; stages
  // below 5 set the quota, in the fourth quarter as amount 8 minus amount 9, e.g. 10000 - 2500 =
  // 7500.
  if (stage_n < 3) {
    vars().set(imp(8, row), cents(rt::Decimal(vars().number(mod(1, row))) * at("A_IND1", row)));
    show_item(r, 46, imp(8, row));
  }
  if (stage_n < 5) {
    const rt::Decimal base = vars().number(imp(8, row));
    put("A_CUOT", row, fourth ? base - vars().number(imp(9, row)) : base * rt::percent(at("A_IND2", row)));
    show_item(r, 68, item("A_CUOT", row));
  }
  show(12, kBlockCol, income_quotas(), kBlockPicture);
  (void)(fourth ? F_30343() : F_30353());
  // Whatever the stage, the block totals are redone, and the result is whether the row fits.
  return fits(row);
}

// The block totals of either period; the fourth quarter deducts the quotas of the first three.
void block_totals(bool fourth) {
  // Example for the fourth quarter: module quotas 900 and income quotas 300 give 1200, minus
  // MSIMCUOTRI 800 gives 400; with no further accrued amounts and deductibles of 150, MSUMSIM is
  // 250.
  double accrued = cents(module_quotas() + income_quotas());
  show(13, kBlockCol, accrued, kBlockPicture);
  if (fourth) {
    accrued = cents(accrued - number("MSIMCUOTRI"));
    show(14, kBlockCol, accrued, kBlockPicture);
  }
  accrued = cents(accrued + number("MSIMDEVADQ") + number("MSIMDEVINM") + number("MSIMDEVSUJ"));
  show(17, kBlockCol, accrued, kBlockPicture);
  const double deductible = cents(number("MSIMDEDINM") + number("MSIMDEDREG"));
  set("MSIMDEV", accrued);
  set("MSIMDED", deductible);
  set("MSUMSIM", cents(accrued - deductible));
  // The fourth quarter's extra row 14 moves the deductible and result lines up one row.
  show(fourth ? 19 : 20, kBlockCol, deductible, kBlockPicture);
  show(fourth ? 20 : 21, kBlockCol, number("MSUMSIM"), kBlockPicture);
}

}  // namespace

std::vector<EntryScreen> simplified_screens() {
  // The first three quarters' two screens come first, then the fourth quarter's two.
  std::vector<EntryScreen> out = screens(false);
  for (EntryScreen& s : screens(true)) out.push_back(std::move(s));
  return out;
}

}  // namespace vat303

// First three quarters: the net quota goes on row 17; below stage 8 the row's quota is amount 10
// taken by rt::percent of index 2 and shown on row 18; the module total goes on row 19.
bool F_30351(int stage_n, int row) {
  using namespace vat303;
  module_sum_and_net(stage_n, row, 17);
  if (stage_n < 8) {
    put("A_CUOT", row, rt::Decimal(vars().number(imp(10, row))) * rt::percent(at("A_IND2", row)));
    show_item(18, 25 + offset(row), item("A_CUOT", row));
  }
  show_module_total(19);
  return fits(row);
}

// Fourth quarter: the quota is the larger of the row's minimum quota and amount 10, e.g. minimum
// 500 and net 400 give 500; the net shows on row 18, the quota on row 20 and the total on row 21.
bool F_30341(int stage_n, int row) {
  using namespace vat303;
  module_sum_and_net(stage_n, row, 18);
  if (stage_n < 8) {
    const double minimum = minimum_quota(simplified_row_from_lists(row));
    const double net = vars().number(imp(10, row));
    put("A_CUOT", row, minimum > net ? minimum : net);
    show_item(20, 25 + offset(row), item("A_CUOT", row));
  }
  show_module_total(21);
  return fits(row);
}

// Both periods' income rows share income_stages and differ only in the flag.
bool F_30352(int stage_n, int row) { return vat303::income_stages(stage_n, row, false); }
bool F_30342(int stage_n, int row) { return vat303::income_stages(stage_n, row, true); }

// Recomputes the block totals and always returns true, so a block field is never refused.
bool F_30353() {
  vat303::block_totals(false);
  return true;
}

bool F_30343() {
  vat303::block_totals(true);
  return true;
}

}  // namespace taxelia
