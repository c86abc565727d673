#include <string>
#include <string_view>

#include "models/withholding/withholding.h"
#include "models/withholding/withholding_fields.h"
#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "runtime/value/decimal.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
double amount(std::string_view var) { return vars().number(var); }

void show_amount(int row, int col, double value) {
  rt::console().screen().write(row, col, rt::transform(rt::Value(value), kAmountPicture));
}

// The withholdings before an earlier payment (MSUMRETEN) and after it, the result.
void show_totals(double withholdings, int sum_row, int result_row) {
  vars().set("MSUMRETEN", withholdings);
  if (sum_row > 0) show_amount(sum_row, kWithholdingCol, withholdings);
  show_amount(result_row, kWithholdingCol, withholdings - amount("MINGCOMPLE"));
}

// Leaving the base while editing proposes its withholding at the rate of rents and capital
// income, over whatever was typed before; the operator may change it afterwards, and the change
// stays until the base is left again.
void propose_withholding(int row) {
  if (vars().text("MPASA") != "-" || rt::getlist().current_var() != "MTRADINBAS") return;
  vars().set("MTRADINRET", rt::round_half_away(rt::Decimal(amount("MTRADINBAS")) * kWithholdingRate, 2));
  rt::show_field(row, kWithholdingCol, "MTRADINRET", kAmountPicture);
}

}  // namespace

bool F_111() {
  double sum = 0;
  for (const char* line : kLines111) sum += amount(std::string("M") + line + "RET");
  show_totals(sum, 19, 21);
  return true;
}

bool F_115() {
  propose_withholding(12);
  show_totals(amount("MTRADINRET"), 0, 16);
  return true;
}

bool F_123() {
  propose_withholding(11);
  show_totals(amount("MTRADINRET") + amount("MTRAESPRET"), 16, 18);
  return true;
}

}  // namespace taxelia
