/*
 * Checks transform, which renders a value through a picture into display text, against golden
 * strings. Number pictures use 9 and # as digit positions, with comma and point literals, and a
 * number that does not fit fills the whole width with asterisks. Without a picture, a number takes
 * its own width. Texts are padded or cut to the picture, with ! upper-casing. Dates follow the
 * global date format, logicals show T or F, and nil and list values throw.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "runtime/form/picture.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"

namespace rt {
namespace {

// One expectation: the value, the picture to render it through, and the exact text expected.
struct Golden {
  Value value;
  std::string picture;
  std::string expected;
};

// The array size is deduced as a template argument, so a table of any length can be passed without
// a separate count.
template <std::size_t N>
void expect_all(const Golden (&cases)[N]) {
  // Each failure message names its picture, since several rows share a value.
  for (const auto& c : cases)
    EXPECT_EQ(transform(c.value, c.picture), c.expected) << "picture \"" << c.picture << "\"";
}

TEST(Transform, MoneyMasks) {
  // A negative value puts its sign just left of the first digit: -1234.5 under "99,999,999.99"
  // gives "    -1,234.50", still 13 wide.
  const Golden cases[] = {
      {0, "99,999,999.99", "         0.00"},
      {1234567.891, "99,999,999.99", " 1,234,567.89"},
      {12345678.9, "99,999,999.99", "12,345,678.90"},
      {-1234.5, "99,999,999.99", "    -1,234.50"},
      {0.07, "99,999,999.99", "         0.07"},
      {1234567.5, "9,999,999.99", "1,234,567.50"},
      {999999.99, "999,999.99", "999,999.99"},
      {1000, "999,999.99", "  1,000.00"},
      {999.99, "999,999.99", "    999.99"},
      {1234567.5, "9999,999.99", "1234,567.50"},
      {12345.6, "99999,999.99", "   12,345.60"},
      {5.25, "99,999.99", "     5.25"},
      {-123.45, "99,999.99", "  -123.45"},
      {999999999.99, "999,999,999.99", "999,999,999.99"},
      {-1000000, "999,999,999.99", " -1,000,000.00"},
  };
  expect_all(cases);
}

TEST(Transform, SmallNumberMasks) {
  const Golden cases[] = {
      {123.456, "999.99", "123.46"}, {-5, "999.99", " -5.00"},   {2.675, "99.99", " 2.68"},
      {-1.005, "99.99", "-1.01"},    {1.005, "9.99", "1.01"},    {0.5, "9.99", "0.50"},
      {1.5, "9.999", "1.500"},       {0.1234, "9.999", "0.123"}, {12.34, "###.#", " 12.3"},
      {1234, "9,999", "1,234"},      {999, "9,999", "  999"},    {7, "9", "7"},
      {0, "9", "0"},                 {5, "99", " 5"},            {998, "999", "998"},
      {-1, "999", " -1"},            {12.7, "999", " 13"},       {1500, "9999", "1500"},
      {12345, "99999", "12345"},     {3, "#", "3"},              {42, "##", "42"},
      {9999, "####", "9999"},        {-0.001, "99.99", " 0.00"}, {-0.5, "99.99", "-0.50"},
  };
  expect_all(cases);
}

TEST(Transform, NumbersThatDoNotFitShowAsterisks) {
  // A minus sign needs its own digit position: -0.5 under "9.99" leaves no free integer position
  // for it, so the field shows "****".
  const Golden cases[] = {
      {123456789, "99,999,999.99", "*************"},
      {-12345678, "99,999,999.99", "*************"},  // no room left for the sign
      {1000000, "999,999.99", "**********"},
      {999.995, "999.99", "******"},  // rounding carries into a fourth digit
      {-1234.5, "9,999.99", "********"},
      {-0.5, "9.99", "****"},
      {-123, "999", "***"},
      {10000, "9,999", "*****"},
      {10, "9", "*"},
      {1e300, "999", "***"},
  };
  expect_all(cases);
}

TEST(Transform, NumberWithoutPictureTakesItsOwnWidth) {
  // With no picture, the integer part is right-aligned in 10 positions and a fraction adds two
  // decimals, so 1.5 becomes 13 characters.
  const Golden cases[] = {
      {42, "", "        42"},
      {-3, "", "        -3"},
      {0, "", "         0"},
      {1.5, "", "         1.50"},
  };
  expect_all(cases);
}

TEST(Transform, TextMasks) {
  const Golden cases[] = {
      {"AbC de", "", "AbC de"},
      {"abc", "!!!", "ABC"},
      {cp("ñandú"), "!!!!!", cp("ÑANDÚ")},
      {"ab", "!!!!", "AB  "},
      {"abcdef", "!!", "AB"},
      {"a", std::string(37, '!'), "A" + std::string(36, ' ')},
      {"123.45", "!!!.!!", "123.45"},
      {"abc.de", "!!!.!!", "ABC.DE"},
      {"", "!!!.!!", "   .  "},
      {"", "###.#", "   . "},
      {"12 .4", "###.#", "12 .4"},
      {"x1", "9#", "x1"},  // digit positions show a text as it is
      {"ES1234567890123456789012", std::string(22, '#'), "ES12345678901234567890"},
      {"+", "#", "+"},
  };
  expect_all(cases);
}

TEST(Transform, DatesTakeTheDateFormatAndLogicalsShowTF) {
  // The date format is global state, set here before the rows are rendered.
  set_date_format("dd-mm-yy");
  const Golden cases[] = {
      {make_date(2022, 3, 1), "", "01-03-22"},
      {make_date(1999, 12, 31), "!!", "31-12-99"},
      {Date{}, "", "  -  -  "},
      {true, "", "T"},
      {false, "!", "F"},
  };
  expect_all(cases);
}

TEST(Transform, NilAndListsHaveNoDisplay) {
  // transform throws std::invalid_argument for nil and list values, even when the picture is empty
  // or numeric.
  EXPECT_THROW(transform(Value(), ""), std::invalid_argument);
  EXPECT_THROW(transform(Value(List{}), "999"), std::invalid_argument);
}

}  // namespace
}  // namespace rt
