// Amounts computed from a base and a rate, rounded on the exact decimal product, against integer
// arithmetic on the cents and thousandths that the decimals stand for.
#include "runtime/value/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace rt {
namespace {

// The cents of base_cents x rate_thousandths / 1000 (a rate given as a fraction) or / 100000
// (a percentage), rounded half away from zero, in integers.
std::int64_t exact_cents(std::int64_t base_cents, std::int64_t rate_thousandths, std::int64_t divisor) {
  const std::int64_t product = base_cents * rate_thousandths;
  const std::int64_t magnitude = product < 0 ? -product : product;
  const std::int64_t kept = magnitude / divisor + (2 * (magnitude % divisor) >= divisor ? 1 : 0);
  return product < 0 ? -kept : kept;
}

TEST(DecimalRounding, ProductsOfBasesAndRatesRoundOnTheExactDecimal) {
  std::mt19937_64 generator(20221214);
  std::uniform_int_distribution<std::int64_t> bases(-9'999'999'999, 9'999'999'999);  // +-99,999,999.99
  std::uniform_int_distribution<std::int64_t> rates(0, 100'000);                    // 0.000 to 100.000
  int halves = 0;
  for (int i = 0; i < 200'000; ++i) {
    const std::int64_t base = bases(generator) / (i % 3 == 0 ? 10'000 : 1);  // small bases too
    const std::int64_t rate = rates(generator) / (i % 2 == 0 ? 1 : 1'000) * (i % 2 == 0 ? 1 : 1'000);
    const double base_euros = static_cast<double>(base) / 100;
    const double rate_value = static_cast<double>(rate) / 1000;
    const std::int64_t as_percentage = exact_cents(base, rate, 100'000);
    ASSERT_EQ(round_half_away(Decimal(base_euros) * percent(rate_value), 2), static_cast<double>(as_percentage) / 100)
        << base_euros << " x " << rate_value << " %";
    if (rate <= 1000) {  // a rate up to 1, as a fraction
      ASSERT_EQ(round_half_away(Decimal(base_euros) * rate_value, 2),
                static_cast<double>(exact_cents(base, rate, 1000)) / 100)
          << base_euros << " x " << rate_value;
    }
    if (base * rate % 100'000 == 50'000 || base * rate % 100'000 == -50'000) ++halves;
  }
  EXPECT_GT(halves, 100);  // the generated cases do reach exact half cents
}

TEST(DecimalRounding, KnownCases) {
  const struct {
    Decimal value;
    int decimals;
    double expected;
  } cases[] = {
      {Decimal(10000.25) * 0.18, 2, 1800.05},
      {Decimal(34584.70) * percent(45), 2, 15563.12},
      {Decimal(279620.10) * percent(15), 2, 41943.02},
      {Decimal(-279620.10) * percent(15), 2, -41943.02},
      {Decimal(1.005), 2, 1.01},
      {Decimal(-1.005), 2, -1.01},
      {Decimal(-0.004), 2, 0},
      {Decimal(1000000) * 9.999 - Decimal(0.5), 0, 9999000},
      {(Decimal(1234.56) - 1000.1 - 200.01) * 1.5, 2, 51.68},  // 34.45 x 1.5 = 51.675
      {Decimal(300) * 0.95 * percent(20), 2, 57},
      {Decimal(2.5), 0, 3},
      {Decimal(1e300) * 1e300, 2, 1e300 * 1e300},  // beyond the digits: no wrap-around
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_away(c.value, c.decimals), c.expected) << c.expected;
}

}  // namespace
}  // namespace rt
