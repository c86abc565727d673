/*
 * Builds the field declarations the annual summary's screens use, on top of the entry kit's
 * conditions and calculator. An amount pairs the calculator with a validation that either releases
 * it or runs a recalculation routine and then always accepts. A base field keeps its value from
 * entry in a shared cell, so that on leaving it can tell a changed base from an unchanged one. The
 * remaining helpers read and write the global working copies by name.
 */
#include "models/vat/summary390/summary_390_fields.h"

#include "declarants/entry_fields.h"

#include <memory>

#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia::summary390 {

// With no routine the field only releases the calculator. Otherwise the routine is wrapped to
// return true, so this validation never holds the cursor on the field.
Condition recalculating(std::function<void()> routine) {
  if (!routine) return release_calculator();
  return taxelia::recalculating([routine = std::move(routine)] {
    routine();
    return true;
  });
}

Condition one_of(std::string var, std::string accepted) {
  return [var = std::move(var), accepted = std::move(accepted)] {
    const std::string value = rt::globals().text(var);
    // Only a single character passes: an empty value, or a longer one that happens to be a
    // substring of `accepted`, is rejected.
    return value.size() == 1 && accepted.find(value) != std::string::npos;
  };
}

EntryField amount(int row, int col, std::string var, std::function<void()> routine, const char* text) {
  return {row, col, std::move(var), kAmountPicture, calculator(text), recalculating(std::move(routine))};
}

EntryField base_with_rate(int row, int col, std::string base, std::string quota, double rate,
                          std::function<void()> routine) {
  // The cell is shared by the two conditions. The when-clause stores the base on entry, and the
  // valid-clause compares the base against it on leaving.
  auto entered = std::make_shared<double>(0);
  Condition when = [base, entered] {
    *entered = number(base);
    return F_WHEN(4, "");
  };
  Condition valid = [base, quota, rate, routine, entered] {
    // A changed base hands over to F_CALCU with the quota variable and the rate, and its result
    // decides the validation. An unchanged base leaves the quota as it stands.
    if (number(base) != *entered) return F_CALCU(number(base), quota, rate, routine);
    F_NADA("[+]");
    if (routine) routine();
    return true;
  };
  return {row, col, base, kAmountPicture, std::move(when), std::move(valid)};
}

void show(int row, int col, double value, const char* picture) {
  rt::console().screen().write(row, col, rt::transform(rt::Value(value), picture));
}

bool leaving(const std::string& var) { return rt::getlist().current_var() == var; }
double number(const std::string& var) { return rt::globals().number(var); }
void set(const std::string& var, double value) { rt::globals().set(var, value); }
double cents(const rt::Decimal& value) { return rt::round_half_away(value, 2); }

double sum(std::initializer_list<std::string> vars) {
  double total = 0;
  for (const std::string& v : vars) total += number(v);
  // The total is rounded to cents once, after all the additions; an empty list gives 0.
  return cents(total);
}

}  // namespace taxelia::summary390
