#include "runtime/value/number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/text/strings.h"

namespace rt {
namespace {

// The shortest round-trip decimal text of |value| split into integer digits and fraction
// digits (both possibly empty meaning zero).
void decimal_digits(double value, std::string& whole, std::string& fraction) {
  char buf[400];  // the longest fixed text of a double (about 1.8e308) fits
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  std::string text(buf, res.ptr);
  const auto dot = text.find('.');
  whole = text.substr(0, dot);
  fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// Adds one unit to the last digit of a decimal digit string, carrying to the left.
void increment(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return;
    }
  }
  digits.insert(digits.begin(), '1');
}

}  // namespace

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return value != value ? "nan" : (value < 0 ? "-inf" : "inf");
  std::string whole, fraction;
  decimal_digits(value, whole, fraction);
  const auto keep = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
  const bool up = fraction.size() > keep && fraction[keep] >= '5';
  fraction.resize(keep, '0');
  std::string digits = whole + fraction;
  if (up) increment(digits);
  std::string int_part = digits.substr(0, digits.size() - keep);
  std::string frac_part = digits.substr(digits.size() - keep);
  if (int_part.empty()) int_part.push_back('0');
  const bool zero = int_part.find_first_not_of('0') == std::string::npos &&
                    frac_part.find_first_not_of('0') == std::string::npos;
  std::string out;
  if (value < 0 && !zero) out.push_back('-');
  out.append(int_part);
  if (keep > 0) {
    out.push_back('.');
    out.append(frac_part);
  }
  return out;
}

double round_half_away(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  return std::strtod(fixed(value, decimals).c_str(), nullptr);
}

std::string str(double value, int width, int decimals) {
  std::string text = fixed(value, decimals);
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return padl(text, static_cast<std::size_t>(width));
}

double val(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number.push_back(text[i++]);
  bool dot = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number.push_back(c);
    } else if (c == '.' && !dot) {
      dot = true;
      number.push_back(c);
    } else {
      break;
    }
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace rt
