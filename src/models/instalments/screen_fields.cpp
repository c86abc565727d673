#include "models/instalments/screen_fields.h"

#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia::instalment {

Condition recalculating(std::function<bool()> routine) {
  return [routine = std::move(routine)] {
    F_NADA("[+]");
    return routine();
  };
}

EntryField amount(int row, int col, std::string var, std::function<bool()> routine, const char* text) {
  return {row, col, std::move(var), kAmountPicture, calculator(text), recalculating(std::move(routine))};
}

EntryField receipt(int row, int col) {
  return {row, col, "MNUMEROING", std::string(13, '#'), help("Nº Justificante Anterior")};
}

void show_amount(int row, int col, double value) {
  rt::console().screen().write(row, col, rt::transform(rt::Value(value), kAmountPicture));
}

double number(const char* var) { return rt::globals().number(var); }
void set(const char* var, double value) { rt::globals().set(var, value); }

}  // namespace taxelia::instalment
