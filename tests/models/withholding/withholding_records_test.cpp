// The electronic records of 111, 115 and 123 written into a print file from a declaration and a
// declarant held in tables, compared byte for byte with records put together here from the
// published layout (position, length, content); and the name, account and type-letter rules.
#include "models/withholding/withholding_records.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "edition/tables/liqempre.h"
#include "edition/tables/liqreten.h"
#include "runtime/printer/printer.h"
#include "runtime/table/table.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "output/record_file.h"
#include "support/record_fields.h"
#include "support/record_spans.h"
#include "support/record_tables.h"

namespace taxelia {
namespace {

// The tests fill a declarant row in area 2 and a declaration row in area 3, set the period
// globals, start a print file and call I111, I115 or I123. Each result is compared byte for byte
// with the auxiliary block plus a page assembled from position, length and content spans, and the
// print file's column count is checked. SetUp starts every test on option "6" and model 111; a
// test may restart with another option or model before calling the writer. Separate case tables
// check the name split, the bank account field and the declaration type letter.
constexpr int kDeclarationArea = 3;
// The account field is built as "ES" plus these 22 characters plus 10 blanks, 2 + 22 + 10 = 34
// characters.
const std::string kAccount = "1220381234561234567890";  // IBAN check digits and the account

using namespace testing_support::record_fields;
using testing_support::assemble;
using testing_support::expected_aux;
using testing_support::Fields;
using testing_support::Span;

// The declarant in area 2 and the declaration in area 3, each in a table of the edition's
// structure, and the print file a record is written into, prepared as the direct output does.
class WithholdingRecordTest : public testing_support::RecordTablesTest {
 protected:
  WithholdingRecordTest() : RecordTablesTest("withholding_records") {}
  void SetUp() override {
    // Program state is reset before the tables are opened, so nothing from an earlier test's areas
    // or globals leaks into the record.
    reset_program_state();
    open(2, "LIQEMPRE", tables::liqempre(), "EMPRESAS");
    open(kDeclarationArea, "LIQRETEN", tables::liqreten(), "RETEN");
    auto& vars = rt::globals();
    vars.set("MAREA", kDeclarationArea);
    // Together with MMEMEJER "22", this period is what the 111 record prints as year "2022" and
    // period "1T".
    vars.set("MPERIODO", "221T");
    vars.set("MMEMEJER", "22");
    start("6", "111");
  }
  void start(const char* option, const char* model) { file_.start(option, model); }
  static void declarant(const std::string& nif, const std::string& name) {
    // Writes into the current row of area 2, which the writers read the NIF and name from.
    rt::Table& t = *areas().table(2);
    t.put("NIF", nif);
    t.put("NOMBRE", name);
  }
  static void declaration(const Fields& fields) { put(kDeclarationArea, fields); }
  // Counts every character written to the print file so far; the tests check it equals envelope,
  // auxiliary block and page together.
  static int mcol() { return testing_support::RecordFile::mcol(); }
};

TEST_F(WithholdingRecordTest, Quarterly111AfterTheCallersEnvelope) {
  declarant("12345678Z", rt::cp("MUÑOZ GARCIA JOSE"));
  declaration({{"TRADINSUJ", 3}, {"TRADINBAS", 12000.50}, {"TRADINRET", 1800.08},
               {"PRODINSUJ", 2}, {"PRODINBAS", 5000}, {"PRODINRET", 750},
               {"PREESPRET", -10.50},  // a correction of an earlier quarter
               {"IMADINSUJ", 1}, {"IMADINBAS", 100}, {"IMADINRET", 19.01},
               {"INGCOMPLE", 50}, {"NUMEROING", "1112223334445"}, {"BANCO", kAccount}});
  const std::string envelope = "<T111020221T0000>";
  // The caller writes the envelope before I111 runs, so the record must follow it without a gap.
  PrinterSink().write(envelope);
  // Area 2 is selected before the call, and the check on the last line shows the declaration area
  // selected afterwards.
  areas().select(2);
  I111();

  // The nine lines: count of 8, payments and withholdings.
  const std::string zero = amount("0");
  const struct {
    const char* count;
    std::string base;
    std::string withheld;
  } lines[] = {{"3", amount("1200050"), amount("180008")}, {"0", zero, zero},
               {"2", amount("500000"), amount("75000")},   {"0", zero, zero},
               {"0", zero, zero},                          {"0", zero, "N" + digits("1050", 16)},
               {"0", zero, zero},                          {"0", zero, zero},
               {"1", amount("10000"), amount("1901")}};
  std::vector<Span> page = {{1, 11, "<T11101000>"},
                            {12, 1, " "},
                            {13, 1, "U"},
                            {14, 9, "12345678Z"},
                            {23, 30, text("MU\xD1OZ GARCIA", 30)},
                            {53, 30, text("JOSE", 30)},
                            {83, 20, blanks(20)},
                            {103, 4, "2022"},
                            {107, 2, "1T"}};
  // Each of the nine lines takes 8 + 17 + 17 = 42 characters from position 109, so the tail starts
  // at 109 + 9 × 42 = 487.
  std::size_t position = 109;
  for (const auto& line : lines) {
    page.push_back({position, 8, digits(line.count, 8)});
    page.push_back({position + 8, 17, line.base});
    page.push_back({position + 25, 17, line.withheld});
    position += 42;
  }
  const std::vector<Span> tail = {{487, 17, amount("255859")},  // 1800.08 + 750 + 19.01 - 10.50
                                  {504, 17, amount("5000")},
                                  {521, 17, amount("250859")},
                                  {538, 1, "X"},
                                  {539, 13, "1112223334445"},
                                  {552, 1, " "},
                                  {553, 34, "ES" + kAccount + blanks(10)},
                                  {587, 402, blanks(402)},
                                  {989, 12, "</T11101000>"}};
  page.insert(page.end(), tail.begin(), tail.end());

  EXPECT_EQ(written(), envelope + expected_aux() + assemble(page, 1000));
  // 17 envelope characters, 311 auxiliary and 1000 page characters.
  EXPECT_EQ(mcol(), 17 + 311 + 1000);
  EXPECT_EQ(areas().selected(), kDeclarationArea);
}

// Option "7" is the plain-paper preparation: no envelope is written and the type letter stays
// blank even though the return is owed.
TEST_F(WithholdingRecordTest, Entity115InPlainPaperPreparation) {
  // The whole 35 characters of NOMBRE, a blank at the 31st: the name is split there.
  declarant("B12345674", "CONSTRUCCIONES Y REFORMAS 2000 S.L.");
  declaration({{"TRADINSUJ", 2}, {"TRADINBAS", 1000}, {"TRADINRET", 190}, {"BANCO", kAccount}});
  start("7", "115");
  I115();
  const std::string page = assemble({{1, 11, "<T11501000>"},
                                     {12, 1, " "},
                                     {13, 1, " "},  // owed, but not an internet file
                                     {14, 9, "B12345674"},
                                     {23, 30, "CONSTRUCCIONES Y REFORMAS 2000"},
                                     {53, 30, text("-S.L.", 30)},
                                     {83, 20, blanks(20)},
                                     {103, 6, "20221T"},
                                     {109, 15, digits("2", 15)},
                                     {124, 17, amount("100000")},
                                     {141, 17, amount("19000")},
                                     {158, 17, amount("0")},
                                     {175, 17, amount("19000")},
                                     {192, 1, " "},
                                     {193, 13, blanks(13)},
                                     {206, 34, "ES" + kAccount + blanks(10)},
                                     {240, 249, blanks(249)},
                                     {489, 12, "</T11501000>"}},
                                    500);
  // Only the auxiliary block precedes the page here, as no envelope was written.
  EXPECT_EQ(written(), expected_aux() + page);
  EXPECT_EQ(mcol(), 311 + 500);
}

// A Y NIF in the 123 record takes a 60-character surname field and a 20-character forename field.
TEST_F(WithholdingRecordTest, Monthly123OfAForeignerPaidInFullByAnEarlierReturn) {
  // The letter follows the withholdings before the earlier payment (80.00, owed), the account
  // the result (0.00, nothing to debit).
  declarant("Y1234567X", "SMITH JONES JOHN");
  declaration({{"TRADINSUJ", 4}, {"TRADINBAS", 526.32}, {"TRADINRET", 100}, {"TRAESPBAS", 50},
               {"TRAESPRET", -20}, {"INGCOMPLE", 80}, {"NUMEROING", "1230000000001"}, {"BANCO", kAccount}});
  start("6", "123");
  // The monthly period "2203" is set after start and before I123, and the record prints it as
  // "202203".
  rt::globals().set("MPERIODO", "2203");
  I123();
  // Worked amounts: withholdings 100.00 plus a regularisation of -20.00 give 80.00 at 192, which
  // is what makes the letter "U"; less the earlier 80.00 the result is 0.00, so the account field
  // is blank.
  const std::string page = assemble({{1, 11, "<T12301000>"},
                                     {12, 1, " "},
                                     {13, 1, "U"},
                                     {14, 9, "Y1234567X"},
                                     {23, 60, text("SMITH JONES", 60)},
                                     {83, 20, text("JOHN", 20)},
                                     {103, 6, "202203"},
                                     {109, 15, digits("4", 15)},
                                     {124, 17, amount("52632")},
                                     {141, 17, amount("10000")},
                                     {158, 17, amount("5000")},
                                     {175, 17, "N" + digits("2000", 16)},
                                     {192, 17, amount("8000")},
                                     {209, 17, amount("8000")},
                                     {226, 17, amount("0")},
                                     {243, 1, "X"},
                                     {244, 13, "1230000000001"},
                                     {257, 34, blanks(34)},
                                     {291, 198, blanks(198)},
                                     {489, 12, "</T12301000>"}},
                                    500);
  EXPECT_EQ(written(), expected_aux() + page);
}

// With no option change the 111 is written on option "6"; a result of exactly zero must give
// letter "N" and a blank account.
TEST_F(WithholdingRecordTest, SumsAreExactToTheCent) {
  // 0.10 + 0.20 - 0.30 is not zero in binary; the return owes nothing all the same.
  declarant("12345678Z", "PEREZ ANA");
  declaration({{"TRADINRET", 0.10}, {"TRAESPRET", 0.20}, {"INGCOMPLE", 0.30}, {"BANCO", kAccount}});
  I111();
  const std::string record = written().substr(kAuxBlockLength);
  // Record offsets are zero-based while the layout positions are one-based, so offset 12 is
  // position 13, the type letter.
  EXPECT_EQ(record.substr(12, 1), "N");
  // Position 487 holds the total withholding, 0.10 + 0.20 = 30 cents; offset 520 is position 521,
  // the result.
  EXPECT_EQ(record.substr(486, 17), amount("30"));
  EXPECT_EQ(record.substr(520, 17), amount("0"));
  EXPECT_EQ(record.substr(552, 34), blanks(34));
}

TEST_F(WithholdingRecordTest, AmountsKeepTheirWidthWhateverModelIsInMmodelo) {
  // Amounts of 13 characters would shift every field after the first one.
  start("6", "190");
  declarant("12345678Z", "PEREZ ANA");
  declaration({{"TRADINRET", 12.34}});
  I111();
  const std::string record = written().substr(kAuxBlockLength);
  EXPECT_EQ(record.size(), 1000u);
  // Offset 133 is position 134 = 109 + 25, the withholding of the first line.
  EXPECT_EQ(record.substr(133, 17), amount("1234"));
}

// Worked cases: persons are split at the last blank into surname and forename, and a single word
// such as MADONNA goes to the forename. An entity in the 30 × 30 form is split only when a blank
// stands at the 31st character, otherwise it is kept whole in 60 characters; in the 60 × 20 form a
// blank at the 61st splits it. The flag is true for NIFs beginning with a digit, X, Y or Z,
// leading blank included, and false for B and an empty NIF.
TEST(DeclarantNameRule, EveryFormForPersonsAndEntities) {
  const std::string name45 = "CONSTRUCCIONES Y REFORMAS 2000 DEL NORTE S.L.";
  const std::string no_split45 = "CONSTRUCCIONES Y REFORMAS 20000DEL NORTE S.L.";
  const std::string name70 = std::string(60, 'A') + " BCDEFGHIJ";
  using F = NameForm;
  const struct {
    const char* nif;
    std::string name;
    NameForm form;
    DeclarantName expected;
  } cases[] = {
      {"12345678Z", "GARCIA LOPEZ JUAN   ", F::Split30x30, {{{"GARCIA LOPEZ", 30}, {"JUAN", 30}, {"", 20}}, true}},
      {"12345678Z", "GARCIA LOPEZ JUAN", F::Split60x20, {{{"GARCIA LOPEZ", 60}, {"JUAN", 20}}, true}},
      {"00012345Z", "GARCIA JUAN", F::Split30x30, {{{"GARCIA", 30}, {"JUAN", 30}, {"", 20}}, true}},
      {"X1234567L", "SMITH JOHN", F::Split30x30, {{{"SMITH", 30}, {"JOHN", 30}, {"", 20}}, true}},
      {"Y1234567X", "SMITH JOHN", F::Split60x20, {{{"SMITH", 60}, {"JOHN", 20}}, true}},
      {" Z1234567R", "SMITH JOHN", F::Split30x30, {{{"SMITH", 30}, {"JOHN", 30}, {"", 20}}, true}},
      {"12345678Z", "MADONNA", F::Split30x30, {{{"", 30}, {"MADONNA", 30}, {"", 20}}, true}},
      {"B12345674", name45, F::Split30x30,
       {{{"CONSTRUCCIONES Y REFORMAS 2000", 30}, {"-DEL NORTE S.L.", 30}, {"", 20}}, false}},
      {"B12345674", no_split45, F::Split30x30, {{{no_split45, 60}, {"", 20}}, false}},
      {"B12345674", "  TALLERES PEREZ SL ", F::Split30x30, {{{"TALLERES PEREZ SL", 60}, {"", 20}}, false}},
      {"B12345674", name45, F::Split60x20, {{{name45, 60}, {"", 20}}, false}},
      {"B12345674", name70, F::Split60x20, {{{std::string(60, 'A'), 60}, {"-BCDEFGHIJ", 20}}, false}},
      {"", "SIN IDENTIFICADOR", F::Split30x30, {{{"SIN IDENTIFICADOR", 60}, {"", 20}}, false}},
      {"12345678Z", " GARCIA LOPEZ JUAN ", F::Whole, {{{"GARCIA LOPEZ JUAN", 80}}, true}},
      {"B12345674", name70, F::Whole, {{{name70, 80}}, false}},
  };
  for (const auto& c : cases) {
    const DeclarantName got = split_declarant_name(c.nif, c.name, c.form);
    EXPECT_EQ(got, c.expected) << c.nif << " " << c.name;
    // Summing the field widths checks that every form fills kNameLength, whether as 30 + 30 + 20,
    // 60 + 20 or 80.
    std::size_t width = 0;
    for (const NameField& f : got.fields) width += f.width;
    EXPECT_EQ(width, kNameLength) << c.name;
  }
}

// Only a result above zero with a non-blank account gives "ES" plus the account; a blank account,
// zero or a negative result each give 34 blanks.
TEST(BankAccountRule, OnlyAPositiveResultWithAnAccountIsDebited) {
  const struct {
    double result;
    std::string account;
    std::string expected;
  } cases[] = {
      {10, kAccount, "ES" + kAccount + blanks(10)},
      {0.01, kAccount, "ES" + kAccount + blanks(10)},
      {10, blanks(22), blanks(34)},
      {0, kAccount, blanks(34)},
      {-5, kAccount, blanks(34)},
  };
  for (const auto& c : cases) EXPECT_EQ(bank_account_field(c.result, c.account), c.expected) << c.result;
}

// Worked cases: on option "6" a positive amount gives 'U' with an account and 'I' with a blank or
// empty one. On "7" or "9" a positive amount gives a blank letter, and zero or a negative amount
// gives 'N' whatever the option.
TEST(DeclarationTypeLetter, ByAmountAccountAndOutput) {
  const struct {
    double amount;
    const char* account;
    const char* option;
    char letter;
  } cases[] = {
      {1, "12", "6", 'U'}, {1, "  ", "6", 'I'}, {0.01, "", "6", 'I'}, {1, "12", "7", ' '},
      {1, "", "9", ' '},   {0, "12", "6", 'N'}, {-1, "", "7", 'N'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(declaration_type_letter(c.amount, c.account, c.option), c.letter)
        << c.amount << " [" << c.account << "] " << c.option;
}

}  // namespace
}  // namespace taxelia
