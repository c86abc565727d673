/*
 * Turns a value into the text a field shows under a picture mask. transform dispatches on the
 * value's type. A number goes through show_number: number_mask picks its mask, the value is
 * rounded to the mask's decimal slots and split into sign, whole digits and fraction digits, and
 * layout_number places them. show_separators then shows or blanks each comma. A text goes through
 * show_text, which walks the picture one position at a time. A number that cannot be laid out
 * shows as asterisks as wide as the mask.
 */
#include "runtime/form/picture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace rt {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// End of the integer part of a numeric mask: its decimal point, or its end.
std::size_t point_of(std::string_view mask) {
  // For "9,999.99" this gives 5. A mask with no point gives its size, so every digit slot in it is
  // an integer slot.
  const auto point = mask.find('.');
  return point == std::string_view::npos ? mask.size() : point;
}

// Counts the digit slots from the point on: "9,999.99" gives 2 and "999" gives 0.
int decimals_of(std::string_view mask) {
  int decimals = 0;
  for (auto i = point_of(mask); i < mask.size(); ++i) decimals += is_digit_slot(mask[i]) ? 1 : 0;
  return decimals;
}

std::string show_number(double value, std::string_view picture) {
  const std::string mask = number_mask(value, picture);
  const std::string digits = fixed(value, decimals_of(mask));  // [-]whole[.fraction]
  const bool negative = digits.front() == '-';
  const std::string_view body = std::string_view(digits).substr(negative ? 1 : 0);
  const auto dot = body.find('.');
  const std::string_view whole = body.substr(0, dot);
  const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : body.substr(dot + 1);
  // The overflow keeps the field's width, so an 8-character mask gives "********".
  const std::string overflow(mask.size(), '*');
  if (whole.empty() || !std::all_of(whole.begin(), whole.end(), is_digit)) return overflow;  // nan, inf
  return layout_number(mask, negative, whole, fraction).value_or(overflow);
}

std::string show_text(const std::string& text, std::string_view picture) {
  if (picture.empty()) return text;
  // Starts from the picture so that literals already stand in place. The result always has the
  // picture's width, so a longer text is cut and a shorter one is padded with blanks at its slots.
  std::string out(picture);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = i < text.size() ? text[i] : ' ';
    switch (picture[i]) {
      // Only the first byte of the upper-cased character is kept, which keeps one byte per
      // position.
      case '!': out[i] = upper_cp850(std::string_view(&c, 1)).front(); break;
      case '9':
      case '#': out[i] = c; break;
      default: break;  // a literal stands in the text's place
    }
  }
  return out;
}

}  // namespace

std::string transform(const Value& value, std::string_view picture) {
  switch (value.type()) {
    case Value::Type::Text: return show_text(value.text(), picture);
    case Value::Type::Number: return show_number(value.number(), picture);
    case Value::Type::Date: return format_date(value.date());
    case Value::Type::Logical: return value.logical() ? "T" : "F";
    case Value::Type::Nil:
    case Value::Type::Array: break;
  }
  throw std::invalid_argument(std::string("a ") + type_name(value.type()) + " value has no display");
}

std::string number_mask(double value, std::string_view picture) {
  if (!picture.empty()) return std::string(picture);
  // A whole number gets ten integer digits: 42 gives "9999999999" and 42.5 gives "9999999999.99".
  // A NaN fails the equality and takes the decimal mask.
  return std::trunc(value) == value ? "9999999999" : "9999999999.99";
}

std::optional<std::string> layout_number(std::string_view mask, bool negative, std::string_view whole,
                                         std::string_view fraction) {
  const auto point = point_of(mask);
  std::string out(mask.size(), ' ');
  std::vector<std::size_t> int_slots;
  std::size_t fraction_pos = 0;
  // First pass: literals are copied, except a comma before the point, which stays blank for
  // show_separators. Integer slot positions are collected. Fraction slots take the fraction's
  // digits in order, padded with '0', and digits beyond the slots are dropped.
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (!is_digit_slot(mask[i])) {
      if (mask[i] != ',' || i > point) out[i] = mask[i];
    } else if (i < point) {
      int_slots.push_back(i);
    } else {
      out[i] = fraction_pos < fraction.size() ? fraction[fraction_pos] : '0';
      ++fraction_pos;
    }
  }

  // Leading zeros are removed so the digits right-align. An all-zero part becomes "0" when there
  // is an integer slot to hold it.
  const auto significant = whole.find_first_not_of('0');
  whole = significant == std::string_view::npos ? std::string_view() : whole.substr(significant);
  if (whole.empty() && !int_slots.empty()) whole = "0";
  // Example: "9,999.99" has integer slots 0, 2, 3 and 4. Whole "1234" fills them with lead 0,
  // giving "1 234.50" with fraction "5". Whole "12345" has no room and returns nullopt.
  if (whole.size() > int_slots.size()) return std::nullopt;
  const auto lead = int_slots.size() - whole.size();
  for (std::size_t k = 0; k < whole.size(); ++k) out[int_slots[lead + k]] = whole[k];

  if (negative) {
    // The sign goes just left of the first digit and needs a digit slot or a comma there. "-12" in
    // "9,999.99" puts '-' at 2, giving "  -12.50". "-1234" starts at slot 0, which leaves no room
    // for the sign, so the result is nullopt.
    const std::size_t first = whole.empty() ? point : int_slots[lead];
    if (first == 0 || !(is_digit_slot(mask[first - 1]) || mask[first - 1] == ',')) return std::nullopt;
    out[first - 1] = '-';
  }
  show_separators(out, mask);
  return out;
}

void show_separators(std::string& text, std::string_view mask) {
  const auto point = std::min(point_of(mask), text.size());
  // A position counts only when it is a digit slot holding a digit, so alignment blanks and the
  // sign do not count.
  const auto holds_digit = [&](std::size_t i) { return is_digit_slot(mask[i]) && is_digit(text[i]); };
  std::size_t last_digit = 0;
  for (std::size_t i = 0; i < point; ++i)
    if (holds_digit(i)) last_digit = i;
  bool digit_before = false;
  for (std::size_t i = 0; i < point; ++i) {
    if (holds_digit(i)) {
      digit_before = true;
    } else if (mask[i] == ',' && text[i] != '-') {
      // A comma shows only with a digit on each side. In "1 234.50" the comma at 1 has a digit
      // before it and the last digit (at 4) after it, giving "1,234.50". In "   12.50" no digit
      // precedes it, so it stays blank.
      text[i] = digit_before && last_digit > i ? ',' : ' ';
    }
  }
}

}  // namespace rt
