#include <string>
#include <utility>
#include <vector>

#include "declarants/entry_cycle.h"
#include "declarants/entry_cycle_routines.h"
#include "declarants/entry_fields.h"
#include "models/withholding/withholding.h"
#include "models/withholding/withholding_fields.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

using Recalc = bool (*)();

constexpr int kCountCol = 35;
constexpr int kBaseCol = 47;

EntryField count(int row, const std::string& prefix) {
  return {row, kCountCol, "M" + prefix + "SUJ", kCountPicture, calculator(), release_calculator()};
}
EntryField amount(int row, int col, const std::string& var, Condition valid, const char* text = "") {
  return {row, col, var, kAmountPicture, calculator(text), std::move(valid)};
}

// A complementary return's receipt number and earlier payment, and the account to debit.
FieldGroup payment_group(int receipt_row, int receipt_col, int bank_row, int bank_col, Recalc routine) {
  return {earlier_receipt(receipt_row, receipt_col),
          earlier_payment(receipt_row, kWithholdingCol, recalculating(routine)), payment_account(bank_row, bank_col)};
}

// The first line of the 115 and the 123: recipients, base and withholdings, the base
// recalculating (it proposes the withholding).
FieldGroup first_line(int row, Recalc routine) {
  return {count(row, "TRADIN"), amount(row, kBaseCol, "MTRADINBAS", recalculating(routine)),
          amount(row, kWithholdingCol, "MTRADINRET", recalculating(routine))};
}

// The model's title and period by the declarant's letter in MMODEL: a monthly letter of the
// model makes a monthly return, any other a quarterly one.
DeclarationEntry withholding(std::string_view code, const char* template_key, std::vector<FieldGroup> groups,
                             Recalc routine) {
  const ModelEntry& model = model_entry(code);
  const std::string& letter = rt::globals().text("MMODEL");
  const bool monthly = filing_period(model, letter) == Period::Month;
  DeclarationEntry entry{.model = std::string(code), .period = period_key(filing_period(model, letter)),
                         .area = model.area};
  EntryScreen screen{.template_key = template_key,
                     .option = "1.3",
                     .title = rt::cp(monthly ? model.monthly_title : model.title),
                     .groups = std::move(groups),
                     .recompute = [routine] { routine(); },
                     .recompute_after = Recompute::EveryPass,
                     .on_revise = propose_declarant_account};
  entry.screens.push_back(std::move(screen));
  return entry;
}

}  // namespace

DeclarationEntry declaration_111() {
  // Two rows to a group (in money, in kind), image rights alone; the withholdings recalculate.
  std::vector<FieldGroup> groups;
  for (std::size_t i = 0; i < kLines111.size(); ++i) {
    const int row = 6 + static_cast<int>(i / 2) * 3 + static_cast<int>(i % 2);
    if (i % 2 == 0) groups.emplace_back();
    const std::string prefix = kLines111[i];
    std::vector<EntryField>& fields = groups.back().fields;
    fields.push_back(count(row, prefix));
    fields.push_back(amount(row, kBaseCol, "M" + prefix + "BAS", release_calculator()));
    fields.push_back(amount(row, kWithholdingCol, "M" + prefix + "RET", recalculating(F_111)));
  }
  groups.push_back(payment_group(20, 34, 21, 25, F_111));
  return withholding("111", "3A", std::move(groups), F_111);
}

DeclarationEntry declaration_115() {
  return withholding("115", "3C", {first_line(12, F_115), payment_group(14, 39, 17, 37, F_115)}, F_115);
}

DeclarationEntry declaration_123() {
  FieldGroup earlier_years = {
      amount(14, kBaseCol, "MTRAESPBAS", release_calculator(), ". Ingresos ejercicios anteriores"),
      amount(14, kWithholdingCol, "MTRAESPRET", recalculating(F_123), ". Regularización")};
  return withholding("123", "3E", {first_line(11, F_123), std::move(earlier_years), payment_group(17, 39, 19, 37, F_123)},
                  F_123);
}

void M111() { run_declaration(declaration_111()); }
void M115() { run_declaration(declaration_115()); }
void M123() { run_declaration(declaration_123()); }

}  // namespace taxelia
