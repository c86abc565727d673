/*
 * Declares the instalment screens' amounts: each gets the amount picture, the calculator with its
 * help text and a routine that runs when the field is left; show_amount writes with the same
 * picture, and number and set read and write globals by name.
 */
#include "models/instalments/screen_fields.h"

#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia::instalment {

EntryField amount(int row, int col, std::string var, std::function<bool()> routine, const char* text) {
  return {row, col, std::move(var), kAmountPicture, calculator(text), recalculating(std::move(routine))};
}

void show_amount(int row, int col, double value) {
  rt::console().screen().write(row, col, rt::transform(rt::Value(value), kAmountPicture));
}

double number(const char* var) { return rt::globals().number(var); }
void set(const char* var, double value) { rt::globals().set(var, value); }

}  // namespace taxelia::instalment
