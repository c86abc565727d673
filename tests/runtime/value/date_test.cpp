/*
 * Checks dates held as julian day numbers, made with make_date and split by ymd. It also covers
 * parsing and formatting under the global date format and the eight-digit dtos/stod form.
 */
#include <gtest/gtest.h>

#include "runtime/value/date.h"

namespace rt {
namespace {

class DateTest : public ::testing::Test {
 protected:
  // The date format is shared global state, so it is restored after every test, even one that
  // fails.
  void TearDown() override { set_date_format("dd-mm-yy"); }
};

TEST_F(DateTest, JulianDayNumbers) {
  EXPECT_EQ(make_date(2000, 1, 1).julian, 2451545);
  EXPECT_EQ(make_date(1990, 1, 1).julian, 2447893);
  const Ymd d = ymd(make_date(2024, 2, 29));
  EXPECT_EQ(d.year, 2024);
  EXPECT_EQ(d.month, 2);
  EXPECT_EQ(d.day, 29);
}

TEST_F(DateTest, TwoDigitYearsReadWithEpoch1990) {
  struct Case {
    const char* text;
    int year;
  } cases[] = {{"01-01-90", 1990}, {"31-12-99", 1999}, {"01-01-00", 2000}, {"31-12-89", 2089}, {"15-06-22", 2022}};
  for (const auto& c : cases) {
    const auto d = parse_date(c.text);
    ASSERT_TRUE(d.has_value()) << c.text;
    EXPECT_EQ(ymd(*d).year, c.year) << c.text;
  }
}

TEST_F(DateTest, FormatAndParseRoundTrip) {
  const Date d = make_date(2022, 3, 5);
  EXPECT_EQ(format_date(d), "05-03-22");
  EXPECT_EQ(format_date(Date{}), "  -  -  ");
  set_date_format("ddmmyyyy");
  EXPECT_EQ(format_date(d), "05032022");
  EXPECT_EQ(parse_date("05032022"), d);
}

TEST_F(DateTest, ImpossibleAndBlankDates) {
  EXPECT_FALSE(parse_date("30-02-22").has_value());
  EXPECT_FALSE(parse_date("1x-02-22").has_value());
  // Blank date text parses to the empty Date, while an impossible day gives no value at all.
  EXPECT_EQ(parse_date("  -  -  "), Date{});
  EXPECT_EQ(dtos(make_date(2022, 12, 31)), "20221231");
  EXPECT_EQ(stod("20221231"), make_date(2022, 12, 31));
  EXPECT_TRUE(stod("        ").empty());
  // Month 13 gives an empty date rather than an error.
  EXPECT_TRUE(stod("20221332").empty());
}

}  // namespace
}  // namespace rt
