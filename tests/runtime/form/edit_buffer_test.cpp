/*
 * Tests the form field editor by driving an EditBuffer with a key script and then comparing its
 * final state: text, width, cursor, value, changed flag, whether the last typed character reported
 * the field filled, and how many characters were refused. Numbers, texts, dates and logicals each
 * have a table of Scenario rows, and every row goes through run. run maps each brace code to a
 * movement or editing call and sends every other character to type. The date tests set the date
 * format before each test, and separate tests check insert mode and the rejection of nil and list
 * values.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "runtime/form/edit_buffer.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"

namespace rt {
namespace {

// One field edited with a key sequence: typed characters, with {L} {R} {H} {E} {D} {B} {I}
// standing for Left, Right, Home, End, Del, Backspace and Ins.
struct Scenario {
  const char* name;
  Value initial;
  std::string picture;
  std::string keys;
  std::string text;
  // Expected 0-based cursor index into the text; a Backspace at the start leaves it at 0.
  int cursor;
  std::optional<Value> value;  // nullopt: an impossible date
  bool changed;
  bool filled = false;  // what the last character typed reported
  int refused = 0;      // characters the field refused
};

// Plays the key script against a fresh buffer, then checks every field of the scenario.
void run(const Scenario& s) {
  SCOPED_TRACE(s.name);
  EditBuffer buffer(s.initial, s.picture);
  bool filled = false;
  int refused = 0;
  for (std::size_t i = 0; i < s.keys.size(); ++i) {
    if (s.keys[i] == '{') {
      // Reads the letter after the brace; i += 2 plus the loop's ++i then moves past the closing
      // brace. In "{R}9", i goes from 0 to 3, which is the '9'.
      switch (s.keys[i + 1]) {
        case 'L': buffer.left(); break;
        case 'R': buffer.right(); break;
        case 'H': buffer.home(); break;
        case 'E': buffer.end(); break;
        case 'D': buffer.del(); break;
        case 'B': buffer.backspace(); break;
        case 'I': buffer.toggle_insert(); break;
        // FAIL() returns from run, so the rest of the script and all the checks are skipped for
        // this row.
        default: FAIL() << "unknown key in " << s.keys;
      }
      i += 2;
      continue;
    }
    const auto typed = buffer.type(s.keys[i]);
    // Overwritten on each typed character and left alone by brace keys, so only the last character
    // typed decides it.
    filled = typed.filled;
    refused += typed.accepted ? 0 : 1;
  }
  EXPECT_EQ(buffer.text(), s.text);
  // Width must equal the expected text's length, so every row also checks the field's width, for
  // example 13 for "99,999,999.99".
  EXPECT_EQ(buffer.width(), static_cast<int>(s.text.size()));
  EXPECT_EQ(buffer.cursor(), s.cursor);
  // value() is compared as an optional; rows for impossible or half-blank dates expect nullopt.
  EXPECT_EQ(buffer.value(), s.value);
  EXPECT_EQ(buffer.changed(), s.changed);
  EXPECT_EQ(filled, s.filled);
  EXPECT_EQ(refused, s.refused);
}

TEST(EditBuffer, NumbersClearOnTheFirstKeyAndEnterFromTheLeft) {
  // In the second row, 1500 typed from the left gives "15,00     .  ": the digits fill the integer
  // positions from the left, with the comma kept as a literal, and the cursor ends at index 5.
  const Scenario cases[] = {
      {"point moves to the decimals", 0, "99,999,999.99", "123.45", "       123.45", 12, 123.45, true, true},
      {"integer part typed from the left", 0, "99,999,999.99", "1500", "15,00     .  ", 5, 1500, true},
      {"digits run on into the decimals", 0, "999.99", "12345", "123.45", 5, 123.45, true, true},
      {"sign first", 0, "999.99", "-12.5", "-12.50", 5, -12.5, true},
      {"sign after the digits", 0, "999", "12-", "12-", 2, -12, true, true},
      {"point first", 7, "999.99", ".5", "  0.50", 5, 0.5, true},
      {"sign and point", 0, "99.99", "-.5", "-0.50", 4, -0.5, true},
      {"point again relays the integer part", 0, "9,999.99", "12.3.", "   12.30", 6, 12.3, true},
      {"no picture", 42, "", "7", "7         ", 1, 7, true},
      {"moving first edits in place", 1234.5, "9,999.99", "{R}9", "1,934.50", 3, 1934.5, true},
      {"End goes after the last digit", 0, "99,999,999.99", "12{H}{E}3", "12,3      .  ", 4, 123, true},
      {"Backspace", 0, "9999", "123{B}", "12  ", 2, 12, true},
      {"Backspace once filled takes the last digit", 0, "99", "12{B}", "1 ", 1, 1, true, true},
      {"Del closes up the integer part", 1234, "9999", "{R}{D}", "134 ", 1, 134, true},
      {"Del leaves the decimals in place", 12.5, "99.99", "{D}", "2 .50", 0, 2.5, true},
      {"insert shifts right", 0, "9999", "12{H}{I}5", "512 ", 1, 512, true},
      {"insert refused when it would lose a digit", 1234, "9999", "{R}{I}5", "1234", 1, 1234, false, false, 1},
      {"letters and comma refused", 0, "9,999", "a,1", "1    ", 2, 1, true, false, 2},
      {"point refused without decimals", 5, "99", ".", " 5", 0, 5, false, false, 1},
      {"same value typed again", 0, "9", "0", "0", 0, 0, false, true},
      {"untouched keeps its exact value", 1.005, "9.99", "{R}{E}", "1.01", 3, 1.005, false},
      {"asterisks untouched keep the value", 12345, "999", "{R}", "***", 1, 12345, false},
      {"asterisks blank on the first change", 12345, "999", "{R}5", " 5 ", 2, 5, true},
  };
  // SCOPED_TRACE in run attaches each row's name to any failure, so one loop covers the whole
  // table.
  for (const auto& c : cases) run(c);
}

TEST(EditBuffer, TextsFollowTheirMask) {
  // The last row's value can differ from its text: for "abcdefg" under "!!!", the text shows "XBC"
  // while the value keeps the tail, "XBCdefg".
  const Scenario cases[] = {
      {"upper case", "", "!!!!!", "ab", "AB   ", 2, "AB   ", true},
      {"CP850 letters upper case", "", "!!!", cp("ñá"), cp("ÑÁ "), 2, cp("ÑÁ "), true},
      {"typing the last position fills", "", "!!", "xyz", "XZ", 1, "XZ", true, true},
      {"literal skipped and kept", "", "!!!.!!", "12345", "123.45", 5, "123.45", true, true},
      {"# takes digits, blank and sign", "", "####", "1a -", "1 - ", 3, "1 - ", true, false, 1},
      {"9 takes digits only", "", "99", "-5", "5 ", 1, "5 ", true, false, 1},
      {"no picture: as typed, own width", "ab c", "", "x", "xb c", 1, "xb c", true},
      {"no picture on an empty text", "", "", "a", "", 0, "", false, false, 1},
      {"insert shifts right", "ABCD ", "!!!!!", "{I}x", "XABCD", 1, "XABCD", true},
      {"insert refused when full", "ABCDE", "!!!!!", "{I}x", "ABCDE", 0, "ABCDE", false, false, 1},
      {"Del closes up", "ABCDE", "!!!!!", "{R}{D}", "ACDE ", 1, "ACDE ", true},
      {"Del stops at a literal", "123.45", "!!!.!!", "{D}", "23 .45", 0, "23 .45", true},
      {"End then Backspace", "ABCDE", "!!!!!", "{E}{B}", "ABCE ", 3, "ABCE ", true},
      {"Backspace at the start does nothing", "AB", "!!", "{B}", "AB", 0, "AB", false},
      {"Left and Right stop at the ends", "AB", "!!", "{L}{R}{R}{R}", "AB", 1, "AB", false},
      {"Home skips a leading literal", "", "-!!", "{E}{H}x", "-X ", 2, "-X ", true},
      {"a longer text keeps its tail", "abcdefg", "!!!", "x", "XBC", 1, "XBCdefg", true},
      {"untouched text is not upper-cased", "abc", "!!!", "", "ABC", 0, "abc", false},
  };
  for (const auto& c : cases) run(c);
}

class EditBufferDate : public ::testing::Test {
 protected:
  // Fixes the date layout for every date test, so an empty picture gives eight positions such as
  // "01-03-22".
  void SetUp() override { set_date_format("dd-mm-yy"); }
};

TEST_F(EditBufferDate, DigitsFillTheDate) {
  const Date march1 = make_date(2022, 3, 1);
  // Date rows pass an empty picture; the layout of the text comes from the date format.
  const Scenario cases[] = {
      {"blank date typed in full", Date{}, "", "010322", "01-03-22", 7, march1, true, true},
      {"impossible date", Date{}, "", "310222", "31-02-22", 7, std::nullopt, true, true},
      {"month overwritten", march1, "", "{R}{R}04", "01-04-22", 6, make_date(2022, 4, 1), true},
      {"letters refused", Date{}, "", "a1", "1 -  -  ", 1, std::nullopt, true, false, 1},
      {"half-blank date", march1, "", "{D}{D}", "  -03-22", 0, std::nullopt, true},
      {"blanked date is the empty date", march1, "", "{D}{D}{R}{R}{D}{D}{R}{R}{D}{D}", "  -  -  ", 6, Date{}, true},
      {"insert refused within a full day", march1, "", "{I}2", "01-03-22", 0, march1, false, false, 1},
  };
  for (const auto& c : cases) run(c);
}

TEST(EditBuffer, LogicalTakesYesOrNo) {
  // 'n' gives false shown as "F"; in "xY" the 'x' is refused (refused 1) and the 'Y' gives true.
  const Scenario cases[] = {
      {"N is false", true, "", "n", "F", 0, false, true, true},
      {"Y is true", false, "", "xY", "T", 0, true, true, true, 1},
  };
  for (const auto& c : cases) run(c);
}

TEST(EditBuffer, InsertModeIsTheCallersAndToggles) {
  // The third argument starts the buffer in insert mode, so 'x' shifts "AB" right; after the
  // toggle, 'y' overwrites the 'A'.
  EditBuffer buffer(Value("AB  "), "!!!!", true);
  EXPECT_TRUE(buffer.insert_mode());
  buffer.type('x');
  EXPECT_EQ(buffer.text(), "XAB ");
  buffer.toggle_insert();
  EXPECT_FALSE(buffer.insert_mode());
  buffer.type('y');
  EXPECT_EQ(buffer.text(), "XYB ");
}

TEST(EditBuffer, NilAndListsCannotBeEdited) {
  // The constructor itself throws std::invalid_argument for nil and list values.
  EXPECT_THROW(EditBuffer(Value(), "!!"), std::invalid_argument);
  EXPECT_THROW(EditBuffer(Value(List{}), ""), std::invalid_argument);
}

}  // namespace
}  // namespace rt
