// The record of the annual VAT summary written into a print file from a 390 record and a
// declarant held in tables, compared byte for byte with lines put together here from the
// published layout (position, length, content).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "edition/tables/liq390.h"
#include "edition/tables/liqempre.h"
#include "models/vat/summary390/summary_390.h"
#include "runtime/printer/printer.h"
#include "runtime/table/table.h"
#include "runtime/value/date.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "support/record_fields.h"
#include "support/record_spans.h"
#include "support/record_tables.h"

namespace taxelia {
namespace {

// The area that holds LIQ390; MAREA is set to it as well.
constexpr int kSummaryArea = 6;

using namespace testing_support::record_fields;
using testing_support::assemble;

// A number as the packed rows write it: right-aligned in `width` with `decimals` decimals.
std::string fixed(double value, int width, int decimals) {
  // The asterisks take width and precision from the arguments. For example, fixed(2, 9, 2) gives "
  // 2.00" and fixed(-1250, 8, 0) gives "   -1250".
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%*.*f", width, decimals, value);
  return buffer;
}
// A module row: epigraph, seven units, ten amounts in cents, index, percentage, addition.
std::string module_row(const std::string& epigraph, std::vector<double> units, std::vector<double> amounts,
                       double index, double percentage) {
  // resize pads missing units and amounts with zeros. Amounts go in as cents with no decimals, so
  // 1,500 gives "  150000". The closing 8 columns hold 0, for 5 + 63 + 80 + 12 + 8 = 168
  // characters.
  std::string row = text(epigraph, 5);
  units.resize(7);
  amounts.resize(10);
  for (double u : units) row += fixed(u, 9, 2);
  for (double a : amounts) row += fixed(a * 100, 8, 0);
  return row + fixed(index, 6, 3) + fixed(percentage, 6, 3) + fixed(0, 8, 0);
}
// The income goes in cents over 9 columns and the six other unit columns as 0. Only amounts 8 and
// 9 are filled, the percentage is 0, and the last 8 columns are blank, as income rows leave them.
std::string income_row(const std::string& code, double income, double index, double imp8, double imp9) {
  std::string row = text(code, 5) + fixed(income * 100, 9, 0);
  for (int k = 2; k <= 7; ++k) row += fixed(0, 9, 0);
  for (int k = 1; k <= 10; ++k) row += fixed(k == 8 ? imp8 * 100 : k == 9 ? imp9 * 100 : 0, 8, 0);
  return row + fixed(index, 6, 3) + fixed(0, 6, 3) + blanks(8);
}

// Builds the 311-character auxiliary block (5 + 70 + 17 + 213 + 6) after the outer opening tag,
// then the pages, then the end tag. The 17 characters at 76 are taken as they stand.
std::string expected_line(const std::vector<std::string>& pages) {
  std::string line = "<T390020220A0000>" + assemble({{1, 5, "<AUX>"},
                                                      {6, 70, blanks(70)},
                                                      {76, 17, "2.0     B10101010"},
                                                      {93, 213, blanks(213)},
                                                      {306, 6, "</AUX>"}},
                                                     311);
  for (const std::string& p : pages) line += p;
  return line + "</T390020220A0000>";
}

class SummaryRecordTest : public testing_support::RecordTablesTest {
 protected:
  SummaryRecordTest() : RecordTablesTest("summary_record") {}
  // The declarant table goes in area 2 under the alias EMPRESAS. MPERIODO is the year padded to
  // four characters, "22  ".
  void SetUp() override {
    reset_program_state();
    open(2, "LIQEMPRE", tables::liqempre(), "EMPRESAS");
    open(kSummaryArea, "LIQ390", tables::liq390(), "LIQ390");
    rt::globals().set("MMEMEJER", "22");
    rt::globals().set("MPERIODO", "22  ");
    rt::globals().set("MAREA", kSummaryArea);
  }
  // The record as the internet file carries it, outer tags included.
  std::string written() {
    // The test writes the outer tags itself, and IP3901 writes the pages between them. MCOL is set
    // to 17, the length of the opening tag just written.
    file_.start("6", "390");
    rt::printer().write("<T390020220A0000>");
    rt::globals().set("MCOL", 17);
    IP3901();
    rt::printer().write("</T390020220A0000>");
    return file_.written();
  }
};

TEST_F(SummaryRecordTest, ALegalPersonInAGroupOfEntitiesWithThreeRepresentativesAndTheGeneralRegime) {
  // The name runs past 35 characters. Three representatives are given, the second without a date
  // or notary.
  put(2, {{"NIF", "B12345674"},
          {"NOMBRE", "CONSTRUCCIONES LOPEZ Y GARCIA SOCIEDAD LIMITADA DEL NORTE"},
          {"JURIDICA", "+"},
          {"IVA", "A"},
          {"REPRENOM", "PEREZ MARTIN JUAN ANTONIO DE LA SANTA"},
          {"REPRENIF", "1234567L"},
          {"REPREPOD", rt::make_date(2015, 3, 7)},
          {"REPRENOT", "NOTARIO GARCIA PEREZ"},
          {"REPRENOM2", "LOPEZ RUIZ ANA"},
          {"REPRENIF2", "12345678Z"},
          {"REPRENOM3", "SANZ GIL PEDRO"},
          {"REPRENIF3", "X1234567L"},
          {"REPREPOD3", rt::make_date(2020, 12, 31)},
          {"REPRENOT3", "ROS"}});
  // After a 25-character description, ACTI1 carries a type digit, the epigraph and further
  // figures. Its 100000 and 80000 reappear on page 7 in cents.
  put(kSummaryArea,
      {{"ACTI1", "CONSTRUCCION             3501.1 G 80412    100000     80000"},
       {"ACTI2", text("ALQUILER LOCALES         1861", 59)},
       {"TERCEROS", "+"},
       {"GRUPNUM", "0000001"},
       {"GRUPDOMI", "+"},
       {"GRUPNIF", "1234567"},
       {"COMPLNIF", "12345678"},
       {"COMPLRAZ", "INVERSIONES Y PARTICIPACIONES DEL SUR"},
       {"ORDBAS3", 1000},
       {"ORDCUO3", 210},
       {"RECBAS1", 100},
       {"RECCUO1", 0.5},
       {"BASINTER4", 500},
       {"DEDINTER4", 105},
       {"BASINTER", 500},
       {"DEDINTER", 105},
       {"REGU805", 10},
       {"COMPENANT", 20},
       {"COECOM", 100},
       {"INGTRIM", 999},
       {"GRUPOS322", 300},
       {"GRUNEG322", 50},
       {"OPEGEN", 5000},
       {"OPEINM", 1000},
       {"CD2_RECTI", 40}});

  // Page 1 is 1,187 characters. The name is cut to 35 and padded to 80, and NIFs are zero-padded
  // to nine. Dates are written day, month, year, so 7 March 2015 gives "07032015". The notary is
  // cut to 12, epigraph "501.1" loses its dot, and a missing date or notary becomes blanks.
  const std::string page_1 = assemble(
      {{1, 11, "<T39001000>"},
       {12, 2, blanks(2)},
       {14, 9, "B12345674"},
       {23, 80, text("CONSTRUCCIONES LOPEZ Y GARCIA SOCIE", 80)},  // the register keeps 35
       {103, 4, "2022"},
       {107, 2, blanks(2)},
       {109, 1, "0"},
       {110, 20, "1000000110" "2" "001234567"},
       {130, 5, "22200"},
       {135, 13, blanks(13)},
       {148, 47, text("CONSTRUCCION", 40) + "A03" + "5011"},
       {195, 47, text("ALQUILER LOCALES", 40) + "A01" + "861 "},
       {242, 188, blanks(188)},
       {430, 1, "1"},
       {431, 46, "012345678INVERSIONES Y PARTICIPACIONES DEL SUR"},
       {477, 168, blanks(168)},
       {645, 109, text("PEREZ MARTIN JUAN ANTONIO DE LA SAN", 80) + "01234567L" + "07032015" + "NOTARIO GARC"},
       {754, 109, text("LOPEZ RUIZ ANA", 80) + "12345678Z" + blanks(8) + blanks(12)},
       {863, 109, text("SANZ GIL PEDRO", 80) + "X1234567L" + "31122020" + text("ROS", 12)},
       {972, 204, blanks(204)},
       {1176, 12, "</T39001000>"}},
      1187);
  // Amounts are in cents, so ORDBAS3 1,000.00 gives 100000. The quota total at 1441, 21050, is
  // 210.00 plus the 0.50 surcharge quota.
  const std::string page_2 = assemble({{1, 11, "<T39002000>"},
                                       {12, 1, " "},
                                       {13, 136, zeros(136)},  // rate lines and lines 1 and 2
                                       {149, 17, amount("100000")},
                                       {166, 17, amount("21000")},
                                       {183, 1020, zeros(1020)},  // the other groups, travel, other accrued
                                       {1203, 17, amount("100000")},
                                       {1220, 17, amount("21000")},
                                       {1237, 17, amount("10000")},
                                       {1254, 17, amount("50")},
                                       {1271, 170, zeros(170)},
                                       {1441, 17, amount("21050")},
                                       {1458, 150, blanks(150)},
                                       {1608, 12, "</T39002000>"}},
                                      1619);
  // BASINTER4 and DEDINTER4, 500.00 and 105.00, appear at 115 and 132, and again as the totals at
  // 149 and 166.
  const std::string page_3 = assemble({{1, 11, "<T39003000>"},
                                       {12, 1, " "},
                                       {13, 102, zeros(102)},
                                       {115, 17, amount("50000")},
                                       {132, 17, amount("10500")},
                                       {149, 17, amount("50000")},
                                       {166, 17, amount("10500")},
                                       {183, 1360, zeros(1360)},
                                       {1543, 150, blanks(150)},
                                       {1693, 12, "</T39003000>"}},
                                      1704);
  // The 105.50 at 200 is the figure page 6 adds to REGU805.
  const std::string page_4 = assemble({{1, 11, "<T39004000>"},
                                       {12, 1, " "},
                                       {13, 170, zeros(170)},
                                       {183, 17, amount("10500")},
                                       {200, 17, amount("10550")},
                                       {217, 150, blanks(150)},
                                       {367, 12, "</T39004000>"}},
                                      378);
  // At 81, 115.50 less COMPENANT's 20.00 gives 95.50. GRUPOS322, GRUNEG322 and OPEGEN appear in
  // cents from 327 to 361. The 4,000.00 at 650 equals OPEGEN 5,000.00 less OPEINM 1,000.00.
  const std::string page_6 = assemble({{1, 11, "<T39006000>"},
                                       {12, 1, " "},
                                       {13, 17, amount("1000")},
                                       {30, 17, amount("11550")},  // GR 105.50 + REGU805 10.00
                                       {47, 17, amount("0")},
                                       {64, 17, amount("2000")},
                                       {81, 17, amount("9550")},
                                       {98, 127, zeros(127)},
                                       {225, 102, zeros(102)},
                                       {327, 17, amount("30000")},
                                       {344, 17, amount("5000")},
                                       {361, 17, amount("500000")},
                                       {378, 238, zeros(238)},
                                       {616, 17, amount("100000")},
                                       {633, 17, amount("0")},
                                       {650, 17, amount("400000")},
                                       {667, 150, blanks(150)},
                                       {817, 12, "</T39006000>"}},
                                      828);
  // An unused activity slot of 83 characters, as long as a filled one: 40 + 3 + 17 + 17 + 1 + 5.
  const std::string empty_slot = blanks(43) + zeros(34) + " " + zeros(5);
  // ACTI1's 100000 and 80000 become 10000000 and 8000000 cents in the first slot; the four slots
  // after it are empty.
  const std::string page_7 =
      assemble({{1, 11, "<T39007000>"},
                {12, 1, " "},
                {13, 187, zeros(187)},
                {200, 83, text("CONSTRUCCION", 40) + "412" + amount("10000000") + amount("8000000") + "G" + "08000"},
                {283, 332, empty_slot + empty_slot + empty_slot + empty_slot},
                {615, 150, blanks(150)},
                {765, 12, "</T39007000>"}},
               776);
  // CD2_RECTI 40.00 appears as 4000 at 574 and again at 608.
  const std::string page_8 = assemble({{1, 11, "<T39008000>"},
                                       {12, 1, " "},
                                       {13, 306, zeros(306)},
                                       {319, 255, zeros(255)},
                                       {574, 17, amount("4000")},
                                       {591, 17, zeros(17)},
                                       {608, 17, amount("4000")},
                                       {625, 306, zeros(306)},
                                       {931, 150, blanks(150)},
                                       {1081, 12, "</T39008000>"}},
                                      1092);
  // No page 5 is expected for this declarant.
  EXPECT_EQ(written(), expected_line({page_1, page_2, page_3, page_4, page_6, page_7, page_8}));
}

// The ordinary regime's lines at 0 % and 5 % fill their own boxes, ahead of the 4 % and the
// 10 % lines, and count in the page's totals; the other groups keep those boxes without figures.
TEST_F(SummaryRecordTest, TheOrdinaryLinesAtZeroAndFivePercentFillTheirOwnBoxes) {
  put(2, {{"NIF", "B12345674"}, {"NOMBRE", "TALLERES DEL SUR SL"}, {"JURIDICA", "+"}});
  // Lines at 0, 5 and 10 % only; the 4 % line is left empty.
  put(kSummaryArea, {{"ORDBAS0", 300}, {"ORDBAS5", 200}, {"ORDCUO5", 10}, {"ORDBAS2", 100}, {"ORDCUO2", 10},
                     {"COECOM", 100}});
  const std::string line = written();
  // Page 2 is found by its tag and cut to its 1,619 characters.
  const std::size_t at = line.find("<T39002000>");
  ASSERT_NE(at, std::string::npos);
  const std::string page = line.substr(at, 1619);
  // Positions are 1-based as in the layout, so substr starts at from - 1.
  const auto span = [&page](std::size_t from, std::size_t width) { return page.substr(from - 1, width); };
  // The 0 % line has base 300.00 and quota 0.
  EXPECT_EQ(span(13, 34), amount("30000") + amount("0"));
  EXPECT_EQ(span(47, 34), zeros(34));  // 4 %
  EXPECT_EQ(span(81, 34), amount("20000") + amount("1000"));
  EXPECT_EQ(span(115, 34), amount("10000") + amount("1000"));  // 10 %
  EXPECT_EQ(span(183, 34), zeros(34));                         // the intra-group 0 % box
  // The totals are bases 300 + 200 + 100 = 600.00 and quotas 10 + 10 = 20.00.
  EXPECT_EQ(span(1203, 34), amount("60000") + amount("2000"));  // total base and quota
}

TEST_F(SummaryRecordTest, ANaturalPersonInTheSimplifiedRegimeWithARepresentativeAndSharedTerritories) {
  // Page 1 writes the name's first two words over 60 and the rest cut to 15 over 20. The ten-digit
  // phone keeps nine digits and the street name 17 characters.
  put(2, {{"NIF", "12345678Z"},
          {"NOMBRE", "RUIZ SANZ MAXIMILIANOALEJANDRO"},
          {"IVA", "D"},
          {"REPRENIF", "1234567L"},
          {"REPRENOM", "FERNANDEZ ALONSO JOSE"},
          {"CODIGVIA", "CL"},
          {"NOMBRVIA", "MAYOR DE SAN BERNARDO DEL REAL"},
          {"NUMERVIA", "12"},
          {"ESCALVIA", "A"},
          {"PISOVIA", "3"},
          {"PUERTVIA", "B"},
          {"TELEFONO", "9112345678"},
          {"MUNIC", "MADRID"},
          {"PROVI", "MADRID"},
          {"CODIGPOS", "28001"}});
  // Three module activities, the first with a reduction of 100.00 (quota (2,000 - 100) x 1),
  // and one activity assessed on its income.
  put(kSummaryArea, {{"ACTI1", "CAFETERIA                3673.2"},
                     {"NUMEROING", "3900000000012"},
                     {"SIM1", module_row("673.2", {2, 10.5}, {1500, 500, 0, 0, 0, 0, 0, 2000, 0, 1900}, 1, 20)},
                     {"SIMCUO1", 1900},
                     {"SIMREDU1", 100},
                     {"SIM2", module_row("721.2", {1}, {800, 0, 0, 0, 0, 0, 0, 800, 0, 800}, 1, 20)},
                     {"SIMCUO2", 800},
                     {"SIM3", module_row("659.4", {1}, {300, 0, 0, 0, 0, 0, 0, 300, 0, 300}, 1, 20)},
                     {"SIMCUO3", 300},
                     {"SIM4", income_row("1", 20000, 0.25, 5000, 300)},
                     {"SIMCUO4", 4700},
                     {"SIMDEVADQ", 10},
                     {"SIMDEDREG", 5},
                     {"COEALA", 10},
                     {"COECOM", 90},
                     {"RESULTCOM", 6934.5},
                     {"INGTRIM", 1000},
                     {"FINDEVO", 200}});

  // For this declarant the representative is written at 477 with the address. The three
  // representative blocks keep only a zero date.
  const std::string page_1 = assemble({{1, 11, "<T39001000>"},
                                       {12, 2, blanks(2)},
                                       {14, 9, "12345678Z"},
                                       {23, 60, text("RUIZ SANZ", 60)},
                                       {83, 20, text("MAXIMILIANOALEJ", 20)},
                                       {103, 4, "2022"},
                                       {107, 2, blanks(2)},
                                       {109, 1, "0"},
                                       {110, 20, "0" + blanks(7) + "000" + blanks(9)},
                                       {130, 5, "22210"},
                                       {135, 13, "3900000000012"},
                                       {148, 47, text("CAFETERIA", 40) + "A03" + "6732"},
                                       {195, 235, blanks(235)},
                                       {430, 1, "0"},
                                       {431, 46, blanks(46)},
                                       {477, 9, "01234567L"},
                                       {486, 80, text("FERNANDEZ ALONSO JOSE", 80)},
                                       {566, 2, "CL"},
                                       {568, 17, "MAYOR DE SAN BERN"},
                                       {585, 5, text("12", 5)},
                                       {590, 6, "A 3 B "},
                                       {596, 9, "911234567"},
                                       {605, 20, text("MADRID", 20)},
                                       {625, 15, text("MADRID", 15)},
                                       {640, 5, "28001"},
                                       {645, 327, (blanks(89) + "00000000" + blanks(12)) + (blanks(89) + "00000000" + blanks(12)) +
                                                      (blanks(89) + "00000000" + blanks(12))},
                                       {972, 204, blanks(204)},
                                       {1176, 12, "</T39001000>"}},
                                      1187);
  // Units are hundredths over 10 digits, so 2 gives 0000000200 and 10.5 gives 0000001050. At 248,
  // imp(8) 2,000.00 less the 100.00 reduction gives 1,900.00. Index 1 is written "100" and 20 % as
  // "02000". The 40000 at 287 is 20 % of 2,000.00.
  const std::string slot_1 = assemble({{1, 4, "6732"},
                                       {5, 27, "0000000200" + amount("150000")},
                                       {32, 27, "0000001050" + amount("50000")},
                                       {59, 135, zeros(135)},
                                       {194, 17, amount("200000")},
                                       {211, 17, amount("10000")},  // the reduction
                                       {228, 17, amount("0")},
                                       {245, 3, "100"},
                                       {248, 17, amount("190000")},
                                       {265, 5, "02000"},
                                       {270, 17, amount("0")},
                                       {287, 17, amount("40000")},
                                       {304, 17, amount("190000")}},
                                      320);
  // Slot 2 has no reduction: 800.00 throughout, and 20 % of it, 160.00, at 287.
  const std::string slot_2 = assemble({{1, 4, "7212"},
                                       {5, 27, "0000000100" + amount("80000")},
                                       {32, 162, zeros(162)},
                                       {194, 17, amount("80000")},
                                       {211, 34, zeros(34)},
                                       {245, 3, "100"},
                                       {248, 17, amount("80000")},
                                       {265, 5, "02000"},
                                       {270, 17, amount("0")},
                                       {287, 17, amount("16000")},
                                       {304, 17, amount("80000")}},
                                      320);
  // Two module slots appear, and the income activity at 653 ends with 5,000 - 300 = 4,700.00. At
  // 1033, 1,900 + 800 + 300 = 3,000.00. Adding 4,700.00 and SIMDEVADQ 10.00 gives 7,710.00 at
  // 1118. Less SIMDEDREG 5.00, that leaves 7,705.00 at 1186.
  const std::string page_5 = assemble({{1, 11, "<T39005000>"},
                                       {12, 1, " "},
                                       {13, 320, slot_1},
                                       {333, 320, slot_2},
                                       {653, 76, "01" + amount("2000000") + "025000" + amount("500000") + amount("30000") +
                                                     amount("470000")},
                                       {729, 304, zeros(304)},
                                       {1033, 17, amount("300000")},  // all three module activities
                                       {1050, 17, amount("470000")},
                                       {1067, 17, amount("1000")},
                                       {1084, 34, zeros(34)},
                                       {1118, 17, amount("771000")},
                                       {1135, 17, amount("0")},
                                       {1152, 17, amount("500")},
                                       {1169, 17, amount("500")},
                                       {1186, 17, amount("770500")},
                                       {1203, 150, blanks(150)},
                                       {1353, 12, "</T39005000>"}},
                                      1364);
  // The shares are written as hundredths, 90 then 10. At 140 is page 5's 7,705.00, and 90 % of it,
  // 6,934.50 (RESULTCOM), appears at 157 and 208. INGTRIM 1,000.00 is at 225 and FINDEVO 200.00 at
  // 293.
  const std::string page_6 = assemble({{1, 11, "<T39006000>"},
                                       {12, 1, " "},
                                       {13, 85, zeros(85)},
                                       {98, 25, "09000" "01000" "00000" "00000" "00000"},
                                       {123, 17, amount("0")},
                                       {140, 17, amount("770500")},
                                       {157, 17, amount("693450")},
                                       {174, 34, zeros(34)},
                                       {208, 17, amount("693450")},
                                       {225, 17, amount("100000")},
                                       {242, 51, zeros(51)},
                                       {293, 17, amount("20000")},
                                       {310, 357, zeros(357)},
                                       {667, 150, blanks(150)},
                                       {817, 12, "</T39006000>"}},
                                      828);
  // Only pages 1, 5 and 6 are expected for this declarant.
  EXPECT_EQ(written(), expected_line({page_1, page_5, page_6}));
}

}  // namespace
}  // namespace taxelia
