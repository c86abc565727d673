/*
 * Checks the numeric helpers. These are round_half_away on doubles, str's right-aligned
 * fixed-width text with asterisks when the number does not fit, fixed, and val. val reads the
 * leading number of a text and must give the same double as strtod.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "runtime/value/number.h"

namespace rt {
namespace {

struct RoundCase {
  double value;
  int decimals;
  double expected;
};

TEST(RoundHalfAway, DecimalCorrectToTheCent) {
  // Cases such as 1.005 and 2.675 are stored as doubles just below the half, yet must round up, as
  // the written decimal does.
  const RoundCase cases[] = {
      {1.005, 2, 1.01},   {2.675, 2, 2.68},    {-1.005, 2, -1.01}, {1.004, 2, 1.00},
      {0.125, 2, 0.13},   {-0.125, 2, -0.13},  {1234.565, 2, 1234.57}, {200 * 0.15, 2, 30.00},
      {0.1 + 0.2, 2, 0.3}, {2.5, 0, 3},        {-2.5, 0, -3},      {99.995, 2, 100.00},
      {0.0, 2, 0.0},      {1e9 + 0.005, 2, 1000000000.01}, {-0.0, 2, 0.0}, {-7, 0, -7},
      {4503599627370497.0, 2, 4503599627370497.0}, {12.0, 2, 12.0},
  };
  for (const auto& c : cases) EXPECT_EQ(round_half_away(c.value, c.decimals), c.expected) << c.value;
}

TEST(Str, RightAlignedRoundedOrAsterisks) {
  EXPECT_EQ(str(5, 3), "  5");
  EXPECT_EQ(str(12.345, 8, 2), "   12.35");
  // -0.001 rounds to zero and is written without a minus sign.
  EXPECT_EQ(str(-0.001, 6, 2), "  0.00");
  // 1234 needs four characters, so a width of 3 gives three asterisks.
  EXPECT_EQ(str(1234, 3), "***");
  // Whole numbers, written from their digits.
  EXPECT_EQ(str(-12, 6, 2), "-12.00");
  EXPECT_EQ(str(0, 5, 2), " 0.00");
  EXPECT_EQ(str(-0.0, 3), "  0");
  EXPECT_EQ(str(99999, 5), "99999");
  EXPECT_EQ(str(-1000, 4), "****");
  // 7 with three decimals needs "7.000", five characters, which does not fit in 4.
  EXPECT_EQ(str(7, 4, 3), "****");
  EXPECT_EQ(str(7, 0), "");
  EXPECT_EQ(fixed(-12.5, 0), "-13");
}

TEST(Val, ReadsLeadingNumber) {
  EXPECT_EQ(val("  12.50abc"), 12.5);
  EXPECT_EQ(val("-3"), -3);
  EXPECT_EQ(val("abc"), 0);
  EXPECT_EQ(val(""), 0);
  EXPECT_EQ(val("+7."), 7);
  EXPECT_EQ(val(" -.25"), -0.25);
  EXPECT_EQ(val("1.2.3"), 1.2);
  // A sign followed by a blank starts no number, so the result is 0.
  EXPECT_EQ(val(" - 5"), 0);
  EXPECT_EQ(val("."), 0);
  // 320 nines overflow a double and give HUGE_VAL.
  EXPECT_EQ(val(std::string(320, '9')), HUGE_VAL);
  // A field's width of blanks before the figure, or nothing but blanks.
  EXPECT_EQ(val("                 "), 0);
  EXPECT_EQ(val("         12345.67"), 12345.67);
  EXPECT_EQ(val("        -1"), -1);
  EXPECT_EQ(val("        "), 0);
  EXPECT_EQ(val("12345678"), 12345678);
}

// Short numbers are read by a quicker path than long ones: both give the double nearest the
// decimal, as the C library does.
TEST(Val, ShortAndLongNumbersReadAsTheLibraryReadsThem) {
  // Short and long texts are mixed so that both reading paths are compared with strtod.
  for (const char* text : {"0.1", "0.29", "1.15", "2.675", "123456789012.34", "999999999999999", "9999999999999999",
                           "0.000000000000001", "12345678901234567890.5", "-0.00", "  -7.05", "00000000000000000001.5"}) {
    const double expected = std::strtod(text, nullptr);
    EXPECT_EQ(val(text), expected) << text;
    // The sign bit is checked so that "-0.00" stays negative zero, as strtod gives it.
    EXPECT_EQ(std::signbit(val(text)), std::signbit(expected)) << text;
  }
}

}  // namespace
}  // namespace rt
