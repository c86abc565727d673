#pragma once
// How the screens of the annual summary declare their fields: the help of the message row, the
// calculator, amounts that release the calculator or recalculate when left, and the working
// copies they read.
#include <functional>
#include <string>

#include "declarants/entry_cycle.h"
#include "runtime/value/decimal.h"

namespace taxelia::summary390 {

inline constexpr const char* kAmountPicture = "99,999,999.99";
inline constexpr int kBaseCol = 39;
inline constexpr int kQuotaCol = 65;

// The entry kit's recalculating validation for a routine without a result (none when empty).
Condition recalculating(std::function<void()> routine = {});
// A validation that accepts only a value among the characters of `accepted`.
Condition one_of(std::string var, std::string accepted);

// An amount with the calculator, releasing it or recalculating when left.
EntryField amount(int row, int col, std::string var, std::function<void()> routine = {}, const char* text = "");
// A base with its line's rate: leaving it after changing it proposes the quota round(base x
// rate, 2); leaving it unchanged keeps the quota, which may have been accumulated from lines of
// other rates. Then the routine runs.
EntryField base_with_rate(int row, int col, std::string base, std::string quota, double rate,
                          std::function<void()> routine);

// Shows a value with a picture.
void show(int row, int col, double value, const char* picture = kAmountPicture);
// Whether the field being left is var.
bool leaving(const std::string& var);
double number(const std::string& var);
void set(const std::string& var, double value);
double cents(const rt::Decimal& value);
// The sum of working copies.
double sum(std::initializer_list<std::string> vars);

}  // namespace taxelia::summary390
