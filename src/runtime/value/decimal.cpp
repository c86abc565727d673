#include "runtime/value/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace rt {
namespace {

using Units = DecimalUnits;

constexpr int kMaxDigits = 38;  // every number of up to 38 digits fits the units

constexpr std::array<Units, kMaxDigits + 1> powers_of_ten() {
  std::array<Units, kMaxDigits + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}
constexpr std::array<Units, kMaxDigits + 1> kPowers = powers_of_ten();

// Powers of ten that are exact doubles.
constexpr int kExactPowers = 22;
constexpr double kDoublePowers[kExactPowers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr Units kExactInDouble = Units{1} << 53;

Units magnitude(Units u) { return u < 0 ? -u : u; }

}  // namespace

Decimal::Decimal(double value) {
  if (!std::isfinite(value)) return;
  // A whole number (a count, most amounts of a return) is its own units.
  if (value == std::trunc(value) && std::fabs(value) < 0x1p62) {
    units_ = static_cast<long long>(value);
    return;
  }
  // The shortest digits that read back as the value, "d.ddde[+-]x".
  char buffer[32];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  const char* p = buffer;
  const bool negative = *p == '-';
  if (negative) ++p;
  int digits = 0;
  for (; p < end && *p != 'e'; ++p) {
    if (*p == '.') continue;
    units_ = units_ * 10 + (*p - '0');
    ++digits;
  }
  int exponent = 0;
  if (p < end) {  // "e", a sign, the digits
    const bool below_one = p[1] == '-';
    (void)std::from_chars(p + 2, end, exponent);
    if (below_one) exponent = -exponent;
  }
  scale_ = digits - 1 - exponent;
  while (scale_ > 0 && units_ % 10 == 0) {
    units_ /= 10;
    --scale_;
  }
  if (negative) units_ = -units_;
}

bool Decimal::rescale(int scale, Decimal& out) const {
  if (scale >= scale_) {
    const int more = scale - scale_;
    Units units = 0;
    if (more > kMaxDigits || __builtin_mul_overflow(units_, kPowers[static_cast<std::size_t>(more)], &units))
      return false;
    out = Decimal(units, scale);
    return true;
  }
  const int fewer = scale_ - scale;
  if (fewer > kMaxDigits) {  // a value below 10^-38 of a unit of the scale is none of it
    out = Decimal(0, scale);
    return true;
  }
  const Units unit = kPowers[static_cast<std::size_t>(fewer)];
  Units kept = units_ / unit;
  const Units rest = magnitude(units_ % unit);
  if (rest >= unit - rest) kept += units_ < 0 ? -1 : 1;  // half or more goes away from zero
  out = Decimal(kept, scale);
  return true;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  for (int scale = std::max(a.scale_, b.scale_);; --scale) {
    Decimal x(0.0), y(0.0);
    Units sum = 0;
    if (a.rescale(scale, x) && b.rescale(scale, y) && !__builtin_add_overflow(x.units_, y.units_, &sum))
      return Decimal(sum, scale);
  }
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + Decimal(-b.units_, b.scale_); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  Decimal x = a, y = b;
  for (;;) {
    Units product = 0;
    if (!__builtin_mul_overflow(x.units_, y.units_, &product)) return Decimal(product, x.scale_ + y.scale_);
    // Too many digits: the longer factor loses its last one.
    Decimal& longer = magnitude(x.units_) >= magnitude(y.units_) ? x : y;
    (void)longer.rescale(longer.scale_ - 1, longer);
  }
}

Decimal Decimal::rounded(int decimals) const {
  Decimal out = *this;
  if (decimals < scale_) (void)rescale(decimals, out);
  return out;
}

double Decimal::to_double() const {
  if (magnitude(units_) <= kExactInDouble) {
    const auto units = static_cast<double>(static_cast<long long>(units_));
    // Both exact, so the one division or product is the double nearest the value.
    if (scale_ >= 0 && scale_ <= kExactPowers) return units / kDoublePowers[scale_];
    if (scale_ < 0 && -scale_ <= kExactPowers) return units * kDoublePowers[-scale_];
  }
  std::string text;
  for (Units rest = magnitude(units_); rest != 0 || text.empty(); rest /= 10)
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
  if (units_ < 0) text.insert(text.begin(), '-');
  text += "e" + std::to_string(-scale_);
  return std::strtod(text.c_str(), nullptr);
}

Decimal percent(const Decimal& rate) { return Decimal(rate.units_, rate.scale_ + 2); }

double round_half_away(const Decimal& value, int decimals) {
  const double rounded = value.rounded(decimals).to_double();
  return rounded == 0 ? 0.0 : rounded;  // never a negative zero
}

}  // namespace rt
