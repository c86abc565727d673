#pragma once
// How the instalment screens declare their fields: the field help of the message row, the
// calculator, and amounts that recalculate when they are left.
#include <functional>
#include <string>

#include "declarants/entry_cycle.h"
#include "declarants/entry_fields.h"

namespace taxelia::instalment {

inline constexpr const char* kAmountPicture = "9,999,999.99";

using taxelia::recalculating;

// An amount with the calculator, recalculating when left.
EntryField amount(int row, int col, std::string var, std::function<bool()> routine, const char* text = "");

// Shows an amount with the amount picture.
void show_amount(int row, int col, double value);
// The working copy of a field whose value the screen may have left unrounded.
double number(const char* var);
void set(const char* var, double value);

}  // namespace taxelia::instalment
