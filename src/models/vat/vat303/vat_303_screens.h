#pragma once
// The pieces of the 303's entry that its screens share: the fields' help and recalculation,
// amounts shown with their pictures, the declarant's letters, and the screens of each regime.
#include <string>
#include <string_view>
#include <vector>

#include "declarants/entry_cycle.h"
#include "declarants/entry_fields.h"

namespace taxelia::vat303 {

inline constexpr const char* kBasePicture = "99,999,999.99";
inline constexpr const char* kQuotaPicture = "9,999,999.99";
inline constexpr const char* kTotalPicture = "99,999,999.99";

// The declarant's VAT letters (MIVA) contain one of these.
bool letters_have(std::string_view any_of);
double number(std::string_view var);
void set(std::string_view var, double value);
void set_text(std::string_view var, std::string value);
// Shows a value with a picture, unselected, without reading it.
void show(int row, int col, double value, std::string_view picture);

// Help kinds of the field pre-conditions: 1 (the text), 2 (blank means none, "." skips), 4 and
// 6 (the calculator).
Condition help(int kind, const char* text = "");
using taxelia::recalculating;
using taxelia::release_calculator;

// The screens of the general regime (the accrued and the deductible VAT), of the simplified
// regime (first three quarters or fourth, two screens each) and of the result.
std::vector<EntryScreen> general_screens();
std::vector<EntryScreen> simplified_screens();
EntryScreen result_screen();

// After the save: the refund prompt, when the result is negative and a refund can be asked.
void ask_refund(rt::Table& declaration);

}  // namespace taxelia::vat303
