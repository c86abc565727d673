#pragma once
// Picture masks: how a value is shown in a field. Mask letters: "9" a digit, "#" a digit, blank
// or sign, "!" any character in upper case. In a numeric mask "," is the thousands separator
// and "." the decimal point; in a text mask every other character is a literal that takes the
// place of the text's character at that position (so a text of 6 with a point in the fourth
// position reads back unchanged through "!!!.!!"). Dates always show in the current date
// format; an empty picture shows a text as it is and a number with the width of its own.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/value/value.h"

namespace rt {

// The display text of a value under a picture, as the field shows it. A number that does not
// fit the mask shows asterisks over the whole width. NIL and lists have no display: throws
// std::invalid_argument.
std::string transform(const Value& value, std::string_view picture);

// The numeric mask a number is shown and edited with: the picture itself, or for an empty
// picture ten integer digits, with two decimals when the number has a fraction.
std::string number_mask(double value, std::string_view picture);

// Lays a number given as its sign and decimal digits into a numeric mask: the integer digits
// right-aligned into the digit positions before the point (a zero integer part shows "0"), a
// thousands separator only between two digits, the sign just before the first digit and the
// fraction digits after the point (padded with zeros or cut to the mask's decimals). nullopt
// when the integer digits or the sign have no room.
std::optional<std::string> layout_number(std::string_view mask, bool negative, std::string_view whole,
                                         std::string_view fraction);

// Shows each thousands separator of the integer part of a numeric field's text that stands
// between two digits and blanks the others; a sign standing on a separator's position stays.
void show_separators(std::string& text, std::string_view mask);

// Whether a character of a picture is a digit position of a numeric mask.
inline bool is_digit_slot(char c) { return c == '9' || c == '#'; }

}  // namespace rt
