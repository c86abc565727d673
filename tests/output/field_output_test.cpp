/*
 * Tests F_IMPP, which writes one value either as a fixed-width field of a record at the column
 * held in MCOL (options 5, 6, 7 and 9) or at a row and column of a paper form through the printer
 * (other options), and the text conversions F_ALFANUM and F_ALFABET. Each case reopens the print
 * file with start(), calls F_IMPP once or more, then compares the bytes from written() and the
 * MCOL that record fields advance. Record cases show the width and sign rules per model; form
 * cases show where the printer is moved before the value.
 */
#include "output/field_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "runtime/printer/printer.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "runtime/value/variables.h"
#include "shell/program_globals.h"
#include "support/record_print_file.h"

namespace taxelia {
namespace {

using rt::cp;

// The printer pointed at a print file in a fresh folder, as a routine that writes a record
// prepares it: counters at line 0, column 0, MCOL 0, dates as "ddmmyyyy".
class FieldOutputTest : public ::testing::Test {
 protected:
  // Every test starts from reset program state with a print file for option 6 and model 303; tests
  // that need another option or model call start again.
  void SetUp() override {
    reset_program_state();
    rt::set_date_format("ddmmyyyy");
    start("6", "303");
  }
  // Puts back the "dd-mm-yy" date format so the "ddmmyyyy" one set here stays inside these tests.
  void TearDown() override {
    rt::set_date_format("dd-mm-yy");
  }

  // Reopening the file per case makes each comparison cover that case's bytes alone, with MCOL
  // back at 0.
  void start(const char* option, const char* model) { file_.start(option, model); }
  // Closes the print file and returns its bytes.
  std::string written() { return file_.written(); }
  static int mcol() { return testing_support::RecordFile::mcol(); }

  // One record file per test, in a folder named "field_output".
  testing_support::RecordFile file_{"field_output"};
};

std::string blanks(std::size_t n) { return std::string(n, ' '); }

// Models 303, 111, 130, 131, 202 and 390 give 17-place amounts in cents with "N" as sign place;
// 347 keeps 16 places after a blank or "N"; 180, 190 and 349 give 13 places. 1.005 yields 101
// cents because halves go away from zero. A count of -999 fills width 4 as "N999", while -1000
// overflows to "****".
TEST_F(FieldOutputTest, RecordFieldsByKindOfValueAndModel) {
  const rt::Date march_5 = rt::make_date(2022, 3, 5);
  const struct {
    const char* what;
    const char* model;
    rt::Value value;
    FieldOptions options;
    std::string field;
  } cases[] = {
      {"amount, 17 wide", "303", 1234.56, {}, "00000000000123456"},
      {"negative amount", "303", -12.5, {}, "N0000000000001250"},
      {"negative cents", "111", -12.34, {}, "N0000000000001234"},
      {"binary 1.15 is 115 cents", "202", 1.15, {}, "00000000000000115"},
      {"binary 0.29 is 29 cents", "390", 0.29, {}, "00000000000000029"},
      {"half a cent away from zero", "130", 1.005, {}, "00000000000000101"},
      {"negative half cent", "131", -1.005, {}, "N0000000000000101"},
      {"less than half a cent below zero is zero", "303", -0.004, {}, "00000000000000000"},
      {"347 amount: blank sign place", "347", 10, {}, " 000000000001000"},
      {"347 negative amount", "347", -10, {}, "N000000000001000"},
      {"347 zero", "347", 0, {}, " 000000000000000"},
      {"zero", "111", 0, {}, "00000000000000000"},
      {"negative zero", "303", -0.0, {}, "00000000000000000"},
      {"zero count", "303", 0, {.width = 3}, "000"},
      {"190 amount, 13 wide", "190", 7.05, {}, "0000000000705"},
      {"180 largest amount", "180", 99999999999.99, {}, "9999999999999"},
      {"349 amount too large", "349", 100000000000.0, {}, "*************"},
      {"count", "111", 3, {.width = 15}, "000000000000003"},
      {"count rounds half away", "303", 2.5, {.width = 3}, "003"},
      {"negative count", "303", -7, {.width = 5}, "N0007"},
      {"negative count filling the field", "303", -999, {.width = 4}, "N999"},
      {"negative count too large", "303", -1000, {.width = 4}, "****"},
      {"count too large", "303", 1000, {.width = 3}, "***"},
      {"347 count of 16 keeps the sign place", "347", 5, {.width = 16}, " 000000000000005"},
      {"347 plain amount of 15", "347", 123456, {.width = 15}, "000000000123456"},
      {"text, own length", "303", "ab c ", {}, "AB C "},
      {"text, leading blanks trimmed", "303", "  ab", {}, "AB  "},
      {"text padded", "303", cp("Muñoz, José"), {.width = 20}, "MU\xD1OZ, JOSE" + blanks(9)},
      {"text cut", "303", "abcdefg", {.width = 3}, "ABC"},
      {"person's name", "190", cp("Muñoz 2, José"), {.width = 20, .include = true, .alphabetic = true},
       "MU\xD1OZ  , JOSE" + blanks(7)},
      {"left-out flag has no effect once the conversion is chosen", "190", "Ana",
       {.width = 4, .include = false, .alphabetic = true}, "ANA "},
      {"alphabetic false keeps digits", "190", "Calle 2", {.width = 8, .include = true, .alphabetic = false},
       "CALLE 2 "},
      {"date", "303", march_5, {}, "05032022"},
      {"date ignores a width", "303", march_5, {.width = 3}, "05032022"},
      {"empty date", "303", rt::Date{}, {}, blanks(8)},
  };
  // Each case reopens the file, so MCOL must end equal to the field's length, for example 17 for a
  // default 303 amount.
  for (const auto& c : cases) {
    start("6", c.model);
    // Row 12 and column 40 play no part here: under option 6 the field goes at MCOL.
    EXPECT_TRUE(F_IMPP(12, 12, 40, c.value, c.options));
    EXPECT_EQ(written(), c.field) << c.what;
    EXPECT_EQ(mcol(), static_cast<int>(c.field.size())) << c.what;
  }
}

// Only the whole option strings "5", "6", "7" and "9" write records; "56" and the blank or empty
// option print on the form instead.
TEST_F(FieldOutputTest, EveryRecordOptionWritesAtMcolAndOthersPrintOnTheForm) {
  for (const char* option : {"5", "6", "7", "9"}) {
    start(option, "303");
    // MCOL 4 with the printer at column 4 stands for four characters the caller wrote, so the
    // field lands right after them and MCOL ends at 4 + 17 = 21.
    rt::globals().set("MCOL", 4);
    rt::printer().set_position(0, 4);  // the caller wrote four characters of its own
    F_IMPP(10, 10, 40, 1);
    EXPECT_EQ(written(), "00000000000000100") << option;
    EXPECT_EQ(mcol(), 21) << option;
  }
  for (const char* option : {"4", " ", "", "56"}) {
    start(option, "303");
    F_IMPP(1, 1, 3, 1);
    EXPECT_EQ(written(), " " "         1.00") << '"' << option << '"';
    EXPECT_EQ(mcol(), 0) << option;
  }
}

TEST_F(FieldOutputTest, RecordIsBuiltBackToBackWithTheCallersOwnPieces) {
  auto& vars = rt::globals();
  // Writes at MCOL and advances it by the text's length, so F_IMPP's fields and these pieces
  // follow each other with no gap.
  auto write_own = [&](const std::string& text) {  // as the output routines write tags
    rt::printer().move_to(0, mcol());
    rt::printer().write(text);
    vars.set("MCOL", mcol() + static_cast<int>(text.size()));
  };
  write_own("<T3030>");
  F_IMPP(0, 0, 0, cp("peña"), {.width = 6});
  // With include false the field is neither written nor counted in MCOL.
  F_IMPP(0, 0, 0, 12.5, {.width = 9, .include = false});  // left out of the record
  F_IMPP(0, 0, 0, 12.5);
  write_own("\r\n");
  F_IMPP(0, 0, 0, rt::make_date(2022, 12, 31));
  EXPECT_EQ(written(), "<T3030>PE\xD1" "A  00000000000001250\r\n31122022");
  // 40 = tag 7 + name 6 + amount 17 + line end 2 + date 8.
  EXPECT_EQ(mcol(), 7 + 6 + 17 + 2 + 8);
}

TEST_F(FieldOutputTest, LeftOutFieldIsSkippedInRecordsOnly) {
  const rt::Value values[] = {rt::Value(12.5), rt::Value("ABC"), rt::Value(rt::make_date(2022, 3, 5))};
  for (const auto& value : values) {
    start("7", "303");
    F_IMPP(2, 2, 5, value, {.width = 3, .include = false});
    EXPECT_EQ(written(), "");
    EXPECT_EQ(mcol(), 0);
  }
  start("4", "303");
  F_IMPP(2, 2, 5, "ABC", {.width = 3, .include = false});
  EXPECT_EQ(written(), "\r\n    ABC");
}

// The bytes that bring a fresh page from line 0, column 0 to a place.
std::string at(int line, int column) {
  // Line breaks first, then blanks across to the column, as the printer moves on a fresh page.
  std::string bytes;
  for (int i = 0; i < line; ++i) bytes += "\r\n";
  return bytes + blanks(static_cast<std::size_t>(column));
}

TEST_F(FieldOutputTest, PaperFormValuesAtTheirPlaces) {
  const struct {
    const char* what;
    int row, col;
    rt::Value value;
    FieldOptions options;
    std::string bytes;
  } cases[] = {
      {"amount one column left", 10, 40, 1500, {}, at(9, 38) + "     1,500.00"},
      {"number given a width", 10, 40, 1500, {.width = 5}, at(9, 39) + "    1,500.00"},
      {"negative amount", 1, 3, -1234.5, {}, at(0, 1) + "    -1,234.50"},
      {"amount rounded exactly", 1, 3, 2.675, {}, at(0, 1) + "         2.68"},
      {"amount too large", 1, 3, 123456789.0, {}, at(0, 1) + "*************"},
      {"number too large", 1, 3, 123456789.0, {.width = 7}, at(0, 2) + "************"},
      {"text as it is", 2, 5, cp("Muñoz"), {.width = 2}, at(1, 4) + "Mu\xA4oz"},
      {"date in the current format", 1, 1, rt::make_date(2022, 3, 5), {}, "05032022"},
      {"zero prints nothing", 5, 5, 0, {}, ""},
      {"blank text prints nothing", 5, 5, "   ", {}, ""},
      {"empty date prints nothing", 5, 5, rt::Date{}, {}, ""},
  };
  for (const auto& c : cases) {
    start("4", "190");
    F_IMPP(c.row, c.row, c.col, c.value, c.options);
    EXPECT_EQ(written(), c.bytes) << c.what;
  }
}

// Fields go down the page in call order; asking for an earlier row ends the page with a form feed
// and walks down again from the top.
TEST_F(FieldOutputTest, CertificatePageThroughThePrinterByteForByte) {
  start("4", "190");
  // This page's date is printed as "31-01-22" because the format is switched from the fixture's
  // "ddmmyyyy".
  rt::set_date_format("dd-mm-yy");
  F_IMPP(2, 2, 10, "B10101010");
  F_IMPP(2, 2, 30, 1234.56);
  F_IMPP(4, 4, 3, rt::make_date(2022, 1, 31));
  F_IMPP(4, 4, 20, 15, {.width = 2});
  F_IMPP(3, 3, 1, "BACK");  // an earlier line: a new page is started and walked down again
  EXPECT_EQ(written(),
            "\r\n" + blanks(9) + "B10101010" + blanks(28 - 18) + "     1,234.56" +  //
                "\r\n\r\n" + blanks(2) + "31-01-22" + blanks(19 - 10) + "       15.00" +  //
                "\f\r\r\n\r\nBACK");
}

// Both conversions uppercase, drop accents and trim outer blanks, so "   " gives an empty string.
// F_ALFABET also blanks digits and some punctuation that F_ALFANUM keeps; characters outside their
// sets turn into blanks.
TEST_F(FieldOutputTest, ConversionsByteForByte) {
  const struct {
    std::string text, alfanum, alfabet;
  } cases[] = {
      {cp("Muñoz, José"), "MU\xD1OZ, JOSE", "MU\xD1OZ, JOSE"},
      {cp("GÓMEZ ÁLVAREZ JOSÉ"), "GOMEZ ALVAREZ JOSE", "GOMEZ ALVAREZ JOSE"},
      {cp("  peña Ñu  "), "PE\xD1" "A \xD1U", "PE\xD1" "A \xD1U"},
      {cp("Çaç"), "\xC7" "A\xC7", "\xC7" "A\xC7"},
      {"0123456789", "0123456789", blanks(10)},
      {":;-. ,_&'/", ":;-. ,_&'/", "  -. ,  ' "},
      {"D\xEF" "A", "D A", "D\xB4" "A"},
      {"A\xB4" "B", "A\xB4" "B", "A\xB4" "B"},
      {cp("áéíóúàüÁÉÍÓÚÀÜ"), "AEIOUAUAEIOUAU", "AEIOUAUAEIOUAU"},
      {cp("èâÈÂö"), blanks(5), blanks(5)},
      {"x@#+*(z", "X     Z", "X     Z"},
      {"   ", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(F_ALFANUM(c.text), c.alfanum) << c.text;
    EXPECT_EQ(F_ALFABET(c.text), c.alfabet) << c.text;
  }
}

// Each byte from 1 to 255 is put between two A's, and the middle character of the result must come
// from the allowed set: the names set lacks the digits and some punctuation.
TEST_F(FieldOutputTest, ConversionsLetNoOtherByteThrough) {
  const std::string general = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:;-. ,_&'/\xB4\xD1\xC7";
  const std::string names = "ABCDEFGHIJKLMNOPQRSTUVWXYZ-. ,'\xB4\xD1\xC7";
  for (int b = 1; b < 256; ++b) {
    const std::string text = std::string("A") + static_cast<char>(b) + "A";
    EXPECT_NE(general.find(F_ALFANUM(text)[1]), std::string::npos) << b;
    EXPECT_NE(names.find(F_ALFABET(text)[1]), std::string::npos) << b;
  }
}

// A boolean, an empty Value or a negative width throws invalid_argument, and a missing MCOL throws
// logic_error, each before any byte is written.
TEST_F(FieldOutputTest, ProgrammingErrorsAreLoud) {
  EXPECT_THROW(F_IMPP(0, 0, 0, true), std::invalid_argument);
  EXPECT_THROW(F_IMPP(0, 0, 0, rt::Value()), std::invalid_argument);
  EXPECT_THROW(F_IMPP(0, 0, 0, "A", {.width = -1}), std::invalid_argument);
  rt::globals().erase("MCOL");
  EXPECT_THROW(F_IMPP(0, 0, 0, "A"), std::logic_error);
  EXPECT_EQ(written(), "");
}

}  // namespace
}  // namespace taxelia
