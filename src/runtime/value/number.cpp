#include "runtime/value/number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "runtime/value/decimal.h"

namespace rt {
namespace {

constexpr int kExactDigits = 15;
constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// Adds one unit to the last digit of a decimal digit string, carrying to the left; the string
// begins with a spare "0" that takes the carry out of its first digit.
void increment(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] == '9') {
      digits[i] = '0';
    } else {
      ++digits[i];
      return;
    }
  }
}

// A number written from its integer digits: whole, and small enough that they are exact.
bool whole(double value) { return std::fabs(value) < 1e15 && value == std::trunc(value); }

}  // namespace

std::string fixed(double value, int decimals) {
  if (!std::isfinite(value)) return value != value ? "nan" : (value < 0 ? "-inf" : "inf");
  const auto keep = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
  // A whole number (a declarant's number, a count) is its own digits: nothing to round.
  if (whole(value)) {
    std::string out = std::to_string(static_cast<long long>(value));
    if (keep > 0) out.append(1, '.').append(keep, '0');
    return out;
  }
  // The shortest round-trip decimal text of |value|, rounded half up on its own digits.
  char buffer[400];  // the longest fixed text of a double (about 1.8e308) fits
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed).ptr;
  const std::string_view shortest(buffer, static_cast<std::size_t>(end - buffer));
  const std::size_t dot = std::min(shortest.find('.'), shortest.size());
  const std::string_view whole = shortest.substr(0, dot);
  const std::string_view fraction = dot < shortest.size() ? shortest.substr(dot + 1) : std::string_view{};
  // The kept digits, whole and fraction together, after a spare "0" for a carry.
  std::string digits(1, '0');
  digits.reserve(1 + whole.size() + keep);
  digits.append(whole);
  digits.append(fraction.substr(0, keep));
  digits.append(keep - std::min(keep, fraction.size()), '0');
  if (fraction.size() > keep && fraction[keep] >= '5') increment(digits);
  const std::size_t whole_end = digits.size() - keep;
  const std::size_t significant = digits.find_first_not_of('0');
  const bool zero = significant == std::string::npos;
  const std::size_t first = std::min(significant, whole_end - 1);  // "0.25" keeps its "0"
  std::string out;
  out.reserve(2 + digits.size());
  if (value < 0 && !zero) out.push_back('-');
  out.append(digits, first, whole_end - first);
  if (keep > 0) {
    out.push_back('.');
    out.append(digits, whole_end, keep);
  }
  return out;
}

double round_half_away(double value, int decimals) {
  if (!std::isfinite(value)) return value;
  // A whole number (a count, most amounts of a return) is its own rounding.
  if (decimals >= 0 && std::trunc(value) == value && std::fabs(value) < 0x1p53) return value == 0 ? 0.0 : value;
  return round_half_away(Decimal(value), decimals);
}

void str_into(double value, int width, int decimals, char* out) {
  if (width <= 0) return;
  const auto size = static_cast<std::size_t>(width);
  const auto place = [&](std::string_view text, std::size_t length) {
    if (length > size) return false;
    std::fill_n(out, size - length, ' ');
    text.copy(out + (size - length), text.size());
    return true;
  };
  // A whole number (a declarant's number, a count, a key) goes into its width in one piece.
  if (whole(value)) {
    char buffer[24];
    const std::string_view digits(
        buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value)).ptr - buffer));
    const auto keep = static_cast<std::size_t>(decimals > 0 ? decimals : 0);
    if (!place(digits, digits.size() + (keep > 0 ? keep + 1 : 0))) {
      std::fill_n(out, size, '*');
    } else if (keep > 0) {
      char* const point = out + (size - keep - 1);
      *point = '.';
      std::fill_n(point + 1, keep, '0');
    }
    return;
  }
  const std::string text = fixed(value, decimals);
  if (!place(text, text.size())) std::fill_n(out, size, '*');
}

std::string str(double value, int width, int decimals) {
  std::string out(static_cast<std::size_t>(std::max(width, 0)), ' ');
  str_into(value, width, decimals, out.data());
  return out;
}

double val(std::string_view text) {
  // Leading blanks eight at a time: an empty box of a return is all blanks.
  std::size_t i = 0;
  constexpr std::uint64_t kEightBlanks = 0x2020202020202020ull;
  for (std::uint64_t eight = 0; text.size() - i >= 8; i += 8) {
    std::memcpy(&eight, text.data() + i, 8);
    if (eight != kEightBlanks) break;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  const std::size_t signed_start = i;
  const bool minus = i < text.size() && text[i] == '-';
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  // The digits with at most one point; whatever follows them is not part of the number.
  const std::size_t start = i;
  bool dot = false;
  std::uint64_t digits = 0;  // the digits as one whole number, while they fit a double exactly
  int count = 0, decimals = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !dot) {
      dot = true;
    } else if (c >= '0' && c <= '9') {
      if (++count <= kExactDigits) digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      if (dot) ++decimals;
    } else {
      break;
    }
  }
  if (count == 0) return 0;  // no digits (a blank field)
  // Up to fifteen digits, the whole number and the power of ten are exact doubles, and their
  // quotient is the double nearest the decimal, as from_chars would give.
  if (count <= kExactDigits) {
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return minus ? -value : value;
  }
  double value = 0;
  const std::errc error = std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed).ec;
  if (error == std::errc::result_out_of_range)  // beyond a double: as the C library rounds it
    return std::strtod(std::string(text.substr(signed_start, i - signed_start)).c_str(), nullptr);
  return minus ? -value : value;
}

}  // namespace rt
