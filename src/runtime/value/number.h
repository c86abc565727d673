#pragma once
// Numbers as the office writes them: money is exact to the cent.
#include <string>
#include <string_view>

namespace rt {

// ROUND(value, decimals): half away from zero on the decimal value a person would write
// (the shortest decimal text that reads back as the same double), so 1.005 -> 1.01,
// 2.675 -> 2.68 and -1.005 -> -1.01. The same rounding as the exact decimal one of
// runtime/value/decimal.h, which a product of amounts and rates must go through instead.
double round_half_away(double value, int decimals);

// The value as decimal digits with exactly `decimals` decimals, rounded as above, without
// thousands separators ("-1234.50"). The sign appears only for a non-zero result.
std::string fixed(double value, int decimals);

// xBase STR(): right-aligned in width with the given decimals; asterisks when it does not fit.
std::string str(double value, int width = 10, int decimals = 0);
// The same into the width characters at out, for a caller that builds a line or key in place.
void str_into(double value, int width, int decimals, char* out);

// xBase VAL(): leading blanks skipped, an optional sign, digits and one decimal point; the
// rest is ignored. Text without a number is 0.
double val(std::string_view text);

}  // namespace rt
