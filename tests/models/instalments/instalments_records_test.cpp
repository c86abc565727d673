// The electronic records of 130, 131 and 202 written into a print file from a declaration and a
// declarant held in tables, compared byte for byte with records put together here from the
// published layout (position, length, content); and the rules the screens and records share.
#include "models/instalments/instalments_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/tables/liqempre.h"
#include "edition/tables/liqfracc.h"
#include "edition/tables/liqsocie.h"
#include "models/instalments/instalments_rules.h"
#include "runtime/table/table.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/variables.h"
#include "shell/program_globals.h"
#include "shell/locking.h"
#include "support/record_fields.h"
#include "support/record_spans.h"
#include "support/record_tables.h"

namespace taxelia {
namespace {

// Table areas opened in SetUp: the 130 and 131 share FRACC in area 4, the 202 has SOCIE in area 6,
// and the declarant sits in area 2.
constexpr int kIncomeArea = 4;
constexpr int kCorporateArea = 6;
// Twenty-two digits; where a record carries the account, it is written as "ES" plus these digits,
// padded with blanks to 34.
const std::string kAccount = "1220381234561234567890";

using namespace testing_support::record_fields;
// n amounts of zero.
std::string zero_amounts(std::size_t n) { return zeros(17 * n); }

using testing_support::assemble;
using testing_support::expected_aux;
using testing_support::Fields;
using testing_support::Span;

class InstalmentRecordTest : public testing_support::RecordTablesTest {
 protected:
  InstalmentRecordTest() : RecordTablesTest("instalment_records") {}
  void SetUp() override {
    reset_program_state();
    open(2, "LIQEMPRE", tables::liqempre(), "EMPRESAS");
    open(kIncomeArea, "LIQFRACC", tables::liqfracc(), "FRACC");
    open(kCorporateArea, "LIQSOCIE", tables::liqsocie(), "SOCIE");
    rt::globals().declare("MMEMEJER", "22");
  }
  // The declaration of a model and period in its area, written in the given output option.
  void declaration(int area, const char* model, const char* period, const char* option, const Fields& fields) {
    // Writes onto the current record of the area's table, so calling this again changes the same
    // declaration instead of adding one.
    rt::Table& t = *areas().table(area);
    t.put("PERIODO", period);
    t.put("MODELO", model);
    put(area, fields);
    // I130, I131 and I202 take no arguments; the area and period reach them only through these
    // globals and the tables' current records.
    rt::globals().set("MAREA", area);
    rt::globals().set("MPERIODO", period);
    // Started once the record is in place; written() later returns what the writer put here, with
    // the auxiliary block first.
    file_.start(option, model);
  }
  // Only the 202 writes the CNAE, at position 117; the other tests leave it empty.
  static void declarant(const std::string& nif, const std::string& name, const std::string& cnae = "") {
    rt::Table& t = *areas().table(2);
    t.put("NIF", nif);
    t.put("NOMBRE", name);
    t.put("CNAE", cnae);
  }
};

// Worked, in cents over 17 positions: the instalment is 600.00 - 300.00 = 300.00 at 296, and less
// 100.00 at 313 gives D = 200.00. The earlier losses take their whole 150.00, the housing loan
// takes the 50.00 left of its 80.00, [17] is 0.00, and the 50.00 already paid makes -50.00 at 415.
TEST_F(InstalmentRecordTest, A130OfANaturalPersonWithItsReductionsAndAnEarlierPayment) {
  // The reductions leave nothing ([17] 0.00) and the earlier payment makes the result negative:
  // "B" in the internet file of the first quarter, and no account.
  declarant("12345678Z", rt::cp("MUÑOZ GARCIA JOSE"));
  declaration(kIncomeArea, "130", "221T", "6",
              {{"INGRESOS", 10000}, {"GASTOS", 4000}, {"COEFICI", 1200}, {"PAGOS", 500}, {"RETENCIO", 100},
               {"CUOTAEMP", 600}, {"VENTAS", 1000}, {"COEFIAGR", 20}, {"RETENAGR", 320}, {"CUOTAAGR", -300},
               {"INGRESO", 300}, {"DED400", 100}, {"DED400ANT", 150}, {"DEDVIVHAB", 80}, {"INGCOMPLE", 50},
               {"NUMEROING", "1300000000001"}, {"BANCO", kAccount}});
  I130();
  // Each span is a 1-based position, a length and the content; assemble lays them into a page of
  // 600 positions.
  const std::string page = assemble({{1, 11, "<T13001000>"},
                                     {12, 1, " "},
                                     {13, 1, "B"},
                                     {14, 9, "12345678Z"},
                                     {23, 60, text("MU\xD1OZ GARCIA", 60)},
                                     {83, 20, text("JOSE", 20)},
                                     {103, 4, "2022"},
                                     {107, 2, "1T"},
                                     {109, 17, amount("1000000")},
                                     {126, 17, amount("400000")},
                                     {143, 17, amount("600000")},
                                     {160, 17, amount("120000")},
                                     {177, 17, amount("50000")},
                                     {194, 17, amount("10000")},
                                     {211, 17, amount("60000")},
                                     {228, 17, amount("100000")},
                                     {245, 17, amount("2000")},
                                     {262, 17, amount("32000")},
                                     {279, 17, negative("30000")},
                                     {296, 17, amount("30000")},
                                     {313, 17, amount("10000")},
                                     {330, 17, amount("20000")},  // [14] D
                                     {347, 17, amount("15000")},  // [15] the earlier losses, all of them
                                     {364, 17, amount("5000")},   // [16] what D leaves for the housing loan
                                     {381, 17, amount("0")},      // [17]
                                     {398, 17, amount("5000")},
                                     {415, 17, negative("5000")},
                                     {432, 1, "X"},
                                     {433, 13, "1300000000001"},
                                     {446, 34, blanks(34)},
                                     {480, 109, blanks(109)},
                                     {589, 12, "</T13001000>"}},
                                    600);
  EXPECT_EQ(written(), expected_aux() + page);
}

TEST_F(InstalmentRecordTest, The130TypeLetterByResultQuarterAndOutput) {
  const struct {
    const char* period;
    const char* option;
    double instalment;  // INGRESO, with no reductions and no earlier payment: the result
    const char* bank;
    char letter;
    std::string account;
  } cases[] = {
      {"221T", "6", -10, "", 'B', blanks(34)},
      {"223T", "6", -10, "", 'B', blanks(34)},
      {"224T", "6", -10, "", 'N', blanks(34)},
      {"221T", "7", -10, "", ' ', blanks(34)},
      {"221T", "6", 0, kAccount.c_str(), 'N', blanks(34)},
      {"221T", "6", 10, kAccount.c_str(), 'U', "ES" + kAccount + blanks(10)},
      {"224T", "6", 10, "", 'I', blanks(34)},
      {"221T", "7", 10, kAccount.c_str(), ' ', "ES" + kAccount + blanks(10)},
  };
  declarant("B12345674", "TALLERES PEREZ SL");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.period) + " " + c.option + " " + std::to_string(c.instalment));
    // The same record is rewritten for each case, with only INGRESO, BANCO, the period and the
    // option changing.
    declaration(kIncomeArea, "130", c.period, c.option, {{"INGRESO", c.instalment}, {"BANCO", c.bank}});
    I130();
    // Skips the auxiliary block; the indexes are 0-based, so 12 is position 13, 445 is 446, and
    // 106 is the quarter at 107, characters 3 and 4 of the period: "1T" from "221T".
    const std::string page = written().substr(kAuxBlockLength);
    EXPECT_EQ(page[12], c.letter);
    EXPECT_EQ(page.substr(445, 34), c.account);
    EXPECT_EQ(page.substr(106, 2), rt::substr(c.period, 3, 2));
  }
}

TEST_F(InstalmentRecordTest, A131OfAnEntityWithThreeActivitiesAndNothingDue) {
  // The entity's whole name goes into the first 60, though its 31st character is a blank; the
  // reductions of earlier quarters leave nothing due: "N" and no account, also in the internet
  // file.
  const std::string name = "CONSTRUCCIONES Y REFORMAS 2000 S.L.";
  declarant("B12345674", name);
  declaration(kIncomeArea, "131", "222T", "6",
              {{"EPI1", "721.2 "}, {"REN1", 10000}, {"ASA1", 0}, {"CUO1", 200},
               {"EPI2", "505.1 "}, {"REN2", 10000}, {"ASA2", 1}, {"CUO2", 300},
               {"EPI3", "999.9 "}, {"REN3", 10000}, {"ASA3", 3}, {"CUO3", 400},
               {"CUOTAEMP", 900}, {"VENTAS", 1000}, {"COEFIAGR", 20}, {"RETENAGR", 500}, {"CUOTAAGR", 10},
               {"RETENCIO", 100}, {"DED400", 30}, {"PAGOS", 800}, {"DED400ANT", 700}, {"DEDVIVHAB", 200},
               {"INGRESO", 0}, {"BANCO", kAccount}});
  I131();
  std::vector<Span> page = {{1, 11, "<T13101000>"}, {12, 1, " "},          {13, 1, "N"},
                            {14, 9, "B12345674"},   {23, 60, text(name, 60)}, {83, 20, blanks(20)},
                            {103, 6, "20222T"}};
  const struct {
    const char* code;
    const char* percentage;
    const char* quota;
  } activities[] = {{"7212", "00200", "20000"}, {"5051", "00300", "30000"}, {"9999", "00400", "40000"}};
  std::size_t position = 109;
  // Each activity line takes 43 positions: the heading without its dot ("721.2 " gives 7212), the
  // income, the percentage in hundredths and the quota; 0, 1 and 3 employees give 2 %, 3 % and 4
  // %.
  for (const auto& a : activities) {
    page.push_back({position, 4, a.code});
    page.push_back({position + 4, 17, amount("1000000")});
    page.push_back({position + 21, 5, a.percentage});
    page.push_back({position + 26, 17, amount(a.quota)});
    position += 43;
  }
  // The two lines with no activity still take 43 positions each, at 238 and 281, with a blank
  // heading and zeros, so the tail starts at 109 + 5 × 43 = 324.
  for (int blank_line = 0; blank_line < 2; ++blank_line, position += 43)
    page.push_back({position, 43, blanks(4) + zero_amounts(1) + "00000" + zero_amounts(1)});
  // D of 800.00 at 477 takes the 700.00 of earlier quarters at 494 whole and leaves 100.00 of the
  // 200.00 housing reduction at 511, so 528 to 562 are zero and the account at 579 stays blank.
  const std::vector<Span> tail = {{324, 17, amount("3000000")},
                                  {341, 17, amount("90000")},
                                  {358, 17, amount("100000")},
                                  {375, 17, amount("2000")},
                                  {392, 17, amount("50000")},
                                  {409, 17, amount("1000")},
                                  {426, 17, amount("93000")},
                                  {443, 17, amount("10000")},
                                  {460, 17, amount("3000")},
                                  {477, 17, amount("80000")},
                                  {494, 17, amount("70000")},
                                  {511, 17, amount("10000")},
                                  {528, 17, amount("0")},
                                  {545, 17, amount("0")},
                                  {562, 17, amount("0")},
                                  {579, 34, blanks(34)},
                                  {613, 1, " "},
                                  {614, 13, blanks(13)},
                                  {627, 113, blanks(113)},
                                  {740, 12, "</T13101000>"}};
  page.insert(page.end(), tail.begin(), tail.end());
  // One page of 751 positions follows the auxiliary block.
  EXPECT_EQ(written(), expected_aux() + assemble(page, 751));
}

TEST_F(InstalmentRecordTest, A202OfTwoPagesWithItsDateInEightDigits) {
  declarant("B12345674", "TALLERES PEREZ SL", "6201");
  // A format with a four-digit year is set here so the record shows the start date as ddmmyyyy
  // regardless, and the check after it shows the writer puts this format back.
  rt::set_date_format("dd-mm-yyyy");
  // Worked: the result of 500,000.00 with a correction of -1,000.50 gives 498,999.50 at 321; less
  // the 10,000.00 offset at 355, the base at 406 is 488,999.50, and 25 % of it, 122,249.875, is
  // written as 122,249.88 at 496, with the half cent rounded up.
  declaration(kCorporateArea, "202", "221P", "6",
              {{"INICIO", rt::make_date(2022, 3, 5)}, {"BASEANT", 10000}, {"CUOTAANT", 1800},
               {"RESULTA", 500000}, {"CORRECC", -1000.5}, {"COMPENS", 10000}, {"BASEACT", 488999.5},
               {"PORCEACT", 25}, {"COEFICI", 122249.88}, {"BASERED", 488999.5}, {"BASEPATG", 300000},
               {"PORCEPATG", 17}, {"COEFIRED", 51000}, {"BASEPATE", 188999.5}, {"PORCEPATE", 21},
               {"COEFIPAT", 39689.9}, {"PORCERED1", 90689.9}, {"RETENCIO", 1000}, {"PORCECOM", 100},
               {"PORCERED2", 211939.78}, {"PAGOS", 5000}, {"CUOTAACT", 206939.78}, {"INGRESO", 208639.78},
               {"INGCOMPLE", 100}, {"NUMEROING", "2020000000001"}, {"BANCO", kAccount}});
  I202();
  const std::string page1 = assemble({{1, 11, "<T20201000>"},
                                      {12, 1, " "},
                                      {13, 1, "U"},
                                      {14, 9, "B12345674"},
                                      {23, 60, text("TALLERES PEREZ SL", 60)},
                                      {83, 20, blanks(20)},
                                      {103, 4, "2022"},
                                      {107, 2, "1P"},
                                      {109, 8, "05032022"},
                                      {117, 4, "6201"},
                                      {121, 3, blanks(3)},
                                      {124, 1, "X"},
                                      {125, 1, " "},
                                      {126, 1, "0"},
                                      {127, 5, "25   "},
                                      {132, 1, "0"},
                                      {133, 1, " "},
                                      {134, 17, amount("1000000")},
                                      {151, 17, amount("10000")},
                                      {168, 17, amount("170000")},
                                      {185, 17, amount("50000000")},
                                      {202, 51, zero_amounts(3)},
                                      {253, 17, zero_amounts(1)},
                                      {270, 17, negative("100050")},
                                      {287, 17, zero_amounts(1)},
                                      {304, 17, negative("100050")},
                                      {321, 17, amount("49899950")},
                                      {338, 17, zero_amounts(1)},
                                      {355, 17, amount("1000000")},
                                      {372, 34, zero_amounts(2)},
                                      {406, 17, amount("48899950")},
                                      {423, 5, "02500"},
                                      {428, 68, zero_amounts(4)},
                                      {496, 17, amount("12224988")},
                                      {513, 176, blanks(176)},
                                      {689, 12, "</T20201000>"}},
                                     700);
  // The lower bracket of 300,000.00 at 17 % gives 51,000.00, and the remaining 188,999.50 at 21 %,
  // 39,689.895, is written as 39,689.90; their sum of 90,689.90 sits at 176. Percentages take five
  // digits in hundredths, so 17 is 01700.
  const std::string page2 = assemble({{1, 11, "<T20202000>"},
                                      {12, 1, " "},
                                      {13, 17, amount("48899950")},
                                      {30, 17, amount("30000000")},
                                      {47, 5, "01700"},
                                      {52, 17, amount("5100000")},
                                      {69, 17, amount("18899950")},
                                      {86, 5, "02100"},
                                      {91, 17, amount("3968990")},
                                      {108, 68, zero_amounts(4)},
                                      {176, 17, amount("9068990")},
                                      {193, 17, zero_amounts(1)},
                                      {210, 17, amount("100000")},
                                      {227, 5, "00000"},  // the fixed-percentage method was used too
                                      {232, 17, amount("500000")},
                                      {249, 17, amount("10000")},
                                      {266, 17, amount("20683978")},
                                      {283, 17, zero_amounts(1)},
                                      {300, 17, amount("20683978")},
                                      {317, 1, "X"},
                                      {318, 22, blanks(22)},
                                      {340, 187, zero_amounts(11)},
                                      {527, 1, "X"},
                                      {528, 13, "2020000000001"},
                                      {541, 34, "ES" + kAccount + blanks(10)},
                                      {575, 114, blanks(114)},
                                      {689, 12, "</T20202000>"}},
                                     700);
  // Two pages of 700 follow the auxiliary block; the account sits at position 541 of the second
  // page, 700 + 541 in the whole record.
  EXPECT_EQ(written(), expected_aux() + page1 + page2);
  EXPECT_EQ(rt::date_format(), "dd-mm-yyyy");  // the format the program had is back
  // Puts back the two-digit-year format, which the next test expects to find unchanged.
  rt::set_date_format("dd-mm-yy");
}

// In outputs 6 and 9 alike, no amounts make a zero result, so the letter is N and the account
// stays blank even though BANCO is filled; the 0-based 700 + 540 is position 541 of page two.
TEST_F(InstalmentRecordTest, A202WithNothingDueIsAnNWithoutAccountInEveryOutput) {
  declarant("B12345674", "TALLERES PEREZ SL");
  for (const char* option : {"6", "9"}) {
    SCOPED_TRACE(option);
    declaration(kCorporateArea, "202", "222P", option, {{"BANCO", kAccount}, {"PORCECOM", 100}});
    I202();
    const std::string record = written().substr(kAuxBlockLength);
    ASSERT_EQ(record.size(), 1400u);
    EXPECT_EQ(record[12], 'N');
    EXPECT_EQ(record.substr(700 + 540, 34), blanks(34));
    EXPECT_EQ(record.substr(700 + 226, 5), "10000");  // the share, the fixed method not used
    // Here too, I202 leaves the program's date format as it found it.
    EXPECT_EQ(rt::date_format(), "dd-mm-yy");
  }
}

// A positive instalment d gives first to the earlier losses, up to d, then to the housing
// reduction, up to what is left, and the rest is the result; at zero or below, neither takes
// anything. Worked: 200, 150 and 80 give 150, 50 and a result of 0.
TEST(InstalmentRules, EarlierReductionsTakeWhatTheInstalmentAllowsInTurn) {
  const struct {
    double d, earlier, housing;
    EarlierReductions expected;
  } cases[] = {
      {200, 150, 80, {150, 50, 0}},     // the housing loan takes what is left
      {200, 50, 80, {50, 80, 70}},      // both whole
      {200, 250, 80, {200, 0, 0}},      // the earlier losses take everything
      {200, 200, 80, {200, 0, 0}},
      {0, 150, 80, {0, 0, 0}},
      {-40, 150, 80, {0, 0, -40}},      // a negative instalment stays as it is
      {0.3, 0.1, 0.2, {0.1, 0.2, 0}},   // exact to the cent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    const EarlierReductions got = apply_earlier_reductions(c.d, c.earlier, c.housing);
    EXPECT_DOUBLE_EQ(got.earlier_losses, c.expected.earlier_losses);
    EXPECT_DOUBLE_EQ(got.housing, c.expected.housing);
    // A plain 0.3 - 0.1 - 0.2 in doubles comes to about -2.8e-17, which EXPECT_DOUBLE_EQ does not
    // accept as 0, so the result must come out exact to the cent.
    EXPECT_DOUBLE_EQ(got.result, c.expected.result);
  }
}

}  // namespace
}  // namespace taxelia
