#pragma once
// Exact decimals: amounts, rates, indices and percentages as a person writes them, so that an
// amount the program computes is rounded on its true decimal value and not on the binary
// double nearest to it. 18 % of 10,000.25 is exactly 1,800.045 and rounds to 1,800.05; the
// double product, 1800.0449999999998, would round down.
namespace rt {

// The units of an exact decimal: 38 decimal digits and a sign.
__extension__ typedef __int128 DecimalUnits;

class Decimal {
 public:
  // The decimal a person would write for the double: the shortest decimal text that reads back
  // as the same double (0.18 is 0.18, not the binary 0.179999999999999993...). Implicit, so
  // that amounts held as doubles mix freely with decimals in one expression.
  Decimal(double value);  // NOLINT(google-explicit-constructor)

  // Exact while the digits fit 38 decimal digits (any product of amounts, rates and indices of
  // a return does); beyond that the least significant digits are rounded off.
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);

  // The nearest double.
  double to_double() const;

  // Rounded half away from zero to `decimals` decimals (negative: to tens, hundreds...).
  Decimal rounded(int decimals) const;

 private:
  Decimal(DecimalUnits units, int scale) : units_(units), scale_(scale) {}
  friend Decimal percent(const Decimal& rate);
  // The same value with `scale` decimals, rounded half away from zero when that drops digits;
  // false when the digits do not fit (a larger scale than the value's own).
  bool rescale(int scale, Decimal& out) const;

  DecimalUnits units_ = 0;  // the value is units_ x 10^-scale_
  int scale_ = 0;
};

// A percentage as the fraction it stands for, exactly: 21 gives 0.21, 5.2 gives 0.052.
Decimal percent(const Decimal& rate);

// ROUND(value, decimals): half away from zero on the exact decimal value, the one rounding that
// every amount the program computes goes through: 1.005 -> 1.01, -1.005 -> -1.01.
double round_half_away(const Decimal& value, int decimals);

}  // namespace rt
