// The 303's electronic record written from declarations held in tables, compared byte for byte
// with records put together here from the published layout (position, length, content).
#include "models/vat/vat303/vat_303_records.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "edition/table_registry.h"
#include "edition/tables/liq390.h"
#include "edition/tables/liqempre.h"
#include "edition/tables/liqiva.h"
#include "models/vat/simplified/simplified_rows.h"
#include "runtime/table/table.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "support/record_fields.h"
#include "support/record_spans.h"
#include "support/record_tables.h"

namespace taxelia {
namespace {

// Work area of the VAT declaration table; declaration() fills its current record and publishes
// this number as MAREA before the file is started.
constexpr int kVatArea = 5;
// Work area of the LIQ390 annual summary, which only Vat303AnnualPagesTest opens.
constexpr int kAnnualArea = 6;
const std::string kAccount = "1220381234561234567890";

using namespace testing_support::record_fields;
using testing_support::assemble;
using testing_support::expected_aux;
using testing_support::Fields;
using testing_support::Span;

// Spans that follow one another from a position.
class Spans {
 public:
  // from is where the first span starts. Every add() then starts where the previous one ended, so
  // the default Spans lays out a page from position 1.
  explicit Spans(std::size_t from = 1) : next_(from) {}
  // The span's length is the content's size, and next_ moves on by that much. For example,
  // "<T30301000>" takes 11 characters from position 1, and the next span starts at 12.
  Spans& add(const std::string& content) {
    spans_.push_back({next_, content.size(), content});
    next_ += content.size();
    return *this;
  }
  // Each amount in cents becomes its own span through amount(). The tests compare amount() with
  // 17-character substrings, so every amount advances the position by 17.
  Spans& amounts(std::initializer_list<long> cents) {
    for (long c : cents) add(amount(c));
    return *this;
  }
  std::string page(std::size_t length) const { return assemble(spans_, length); }

 private:
  // Position where the next added span will begin.
  std::size_t next_;
  std::vector<Span> spans_;
};

// Fixture: each test fills one declarant record in area 2 and one declaration in kVatArea, calls
// I303() and compares written() with pages built from Spans.
class Vat303RecordTest : public testing_support::RecordTablesTest {
 protected:
  Vat303RecordTest() : RecordTablesTest("vat_303_records") {}
  void SetUp() override {
    // Program state is reset first so that globals and open areas from an earlier test don't reach
    // this one.
    reset_program_state();
    open(2, "LIQEMPRE", tables::liqempre(), "EMPRESAS");
    open(kVatArea, "LIQIVA", tables::liqiva(), "IVA");
    // MMEMEJER is set to "22", the same two characters that begin every period used in these
    // tests.
    rt::globals().set("MMEMEJER", "22");
  }
  // The table made and opened in its area with its first index, and one blank record to fill.
  void open(int area, const std::string& name, const std::vector<rt::FieldSpec>& fields, const char* alias) {
    rt::Table& table = testing_support::create_in_area(file_.folder().path(), area, name, fields, alias);
    // The table's first declared index is attached before the blank record is appended.
    table.add_index(file_.folder() / (name + ".NDX"), table_spec(name).indexes.front().expression);
    // The single blank record becomes the current record that declarant(), declaration() and
    // annual() overwrite field by field.
    ASSERT_TRUE(table.append_blank());
  }
  // The letters steer what is written. As the tests show, "D" adds page 2, and "G" in the last
  // period adds pages 4 and 5.
  static void declarant(const std::string& nif, const std::string& name, const std::string& letters) {
    rt::Table& t = *areas().table(2);
    t.put("NIF", nif);
    t.put("NOMBRE", name);
    t.put("IVA", letters);
  }
  void declaration(const char* period, const char* option, const Fields& fields) {
    rt::Table& t = *areas().table(kVatArea);
    t.put("PERIODO", period);
    t.put("MODELO", "303");
    t.put("EMPRESA", 5);
    put(kVatArea, fields);
    rt::globals().set("MAREA", kVatArea);
    rt::globals().set("MPERIODO", period);
    file_.start(option, "303");
  }
};

// Page 1 up to its general-regime boxes: tag, type, declarant, period and the marks.
Spans page_1_head(char type, const std::string& nif, const std::string& name80, const std::string& period,
                  const std::string& marks) {
  // Offsets from the start of page 1, counting from 0: tag 0–10, blank 11, type 12, NIF 13–21,
  // name 22–101, year 102–105, period 106–107, then the marks.
  Spans s;
  s.add("<T30301000>").add(" ").add(std::string(1, type)).add(nif).add(name80).add("2022").add(period);
  // marks needs twelve characters. The first nine fill offsets 108–116, nine blanks follow, and
  // the last three fill 126–128. So substr(127, 2) reads the 11th and 12th marks.
  s.add(marks.substr(0, 9)).add(blanks(9)).add(marks.substr(9, 3));
  return s;
}

TEST_F(Vat303RecordTest, GeneralRegimeWithCompensationBeyondTheResultAndAComplementaryReturn) {
  // A = 259.26 + 100.00 + 64.20 = 423.46; D = 105.00 - 12.34 = 92.66; G = R = 330.80, all of it
  // taken by the 1,000.00 pending: 669.20 left, T = 0 ("N"), F = -10.00 after the earlier payment.
  declarant("B12345674", rt::cp("MUÑOZ Y PEÑA SL"), "A");
  declaration("221T", "6",
              {{"BASIVA1", 1234.56}, {"TIPIVA1", 21}, {"CUOIVA1", 259.26}, {"BASIVA2", 1000}, {"TIPIVA2", 10},
               {"CUOIVA2", 100}, {"BASREQ1", 1234.56}, {"TIPREQ1", 5.2}, {"CUOREQ1", 64.20}, {"BASDEDINT", 500},
               {"CUODEDINT", 105}, {"CUODEDPRO", -12.34}, {"ENTREGAS", 2000}, {"BASADQCAJ", 50},
               {"COEFICEST", 100}, {"COMPENANT", 1000}, {"INGCOMPLE", 10}, {"NUMEROING", "3030000000001"},
               {"BANCO", kAccount}});
  I303();
  // The name goes through rt::cp() on input and is expected in that converted form, padded to 80.
  Spans p1 = page_1_head('N', "B12345674", rt::padr("MU\xD1OZ Y PE\xD1" "A SL", 80), "1T", "223221222" "200");
  p1.amounts({123456}).add("02100").amounts({25926, 100000}).add("01000").amounts({10000, 0}).add("00000");
  p1.amounts({0, 0, 0, 0, 0, 0, 0, 123456}).add("00520").amounts({6420, 0}).add("00000").amounts({0, 0});
  p1.add("00000").amounts({0, 0, 0, 42346});
  p1.amounts({50000, 10500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1234, 9266, 33080});
  // Blanks fill the page up to its closing tag so that the whole page is 1464 characters.
  p1.add(blanks(613)).add("</T30301000>");
  Spans p3;
  // ENTREGAS 2000 becomes 200000 cents, BASADQCAJ 50 becomes 5000, and COEFICEST 100 becomes the
  // five-digit "10000".
  p3.add("<T30303000>").amounts({200000, 0, 0, 0, 0, 0, 0, 0, 5000, 0, 0, 33080}).add("10000");
  p3.amounts({33080, 0, 100000, 33080, 66920, 0, 0, 1000, -1000}).add("X").add("3030000000001").add(" ");
  p3.add(blanks(11)).add("ES" + kAccount + blanks(10)).add(blanks(154)).add("0").add(blanks(600)).add("</T30303000>");
  // The letters are only "A", so after the auxiliary block come just page 1 (1464) and page 3
  // (1200), with no page 2.
  EXPECT_EQ(written(), expected_aux() + p1.page(1464) + p3.page(1200));
}

TEST_F(Vat303RecordTest, ResultPageByCompensationRefundAndType) {
  // One accrued quota makes R; PTEADU 10.00 and FORALES 5.00 are added after the compensation.
  const struct {
    double r;
    const char* refund;
    const char* period;
    const char* letters;
    const char* option;
    const char* bank;
    char type;
    long applied, left, total;
    const char* refund_mark;
  } cases[] = {
      {1000, " ", "221T", "A", "6", "", 'I', 30000, 0, 71500, "0"},
      {200, " ", "221T", "A", "6", kAccount.c_str(), 'U', 20000, 10000, 1500, "0"},
      {-50, " ", "2205", "B", "6", "", 'C', 0, 30000, -3500, "0"},
      {-50, "+", "224T", "A", "6", "", 'D', 30000, 0, -33500, "1"},
      {-50, "+", "224T", "A", "7", "", ' ', 30000, 0, -33500, "1"},
  };
  declarant("12345678Z", "GARCIA LOPEZ ANA", "A");
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.period) + " " + c.option + " " + std::to_string(c.r));
    // The letters are written again each pass because they decide which period is valid: "B" takes
    // the month "2205".
    areas().table(2)->put("IVA", c.letters);
    // BANCO and DEVOLUCIO are set on every pass, so values left by the previous case are
    // overwritten, including back to empty.
    declaration(c.period, c.option,
                {{"CUOIVA1", c.r}, {"COMPENANT", 300}, {"PTEADU", 10}, {"FORALES", 5}, {"DEVOLUCIO", c.refund},
                 {"BANCO", c.bank}});
    I303();
    // Offsets from here on count from the start of page 1, after the auxiliary block.
    const std::string record = written().substr(kAuxBlockLength);
    ASSERT_EQ(record.size(), 1464u + 1200u);
    EXPECT_EQ(record[12], c.type);
    const std::string p3 = record.substr(1464);
    EXPECT_EQ(p3.substr(271, 17), amount(c.applied));
    EXPECT_EQ(p3.substr(288, 17), amount(c.left));
    EXPECT_EQ(p3.substr(322, 17), amount(c.total));
    EXPECT_EQ(p3.substr(587, 1), c.refund_mark);
    // Without an account the whole 34-character field is blank, prefix included.
    EXPECT_EQ(p3.substr(399, 34), rt::is_blank(c.bank) ? "  " + blanks(22) + blanks(10) : "ES" + kAccount + blanks(10));
  }
}

TEST_F(Vat303RecordTest, ThePersonsNameIsOneTextOfEightyWithPlainVowels) {
  declarant("12345678Z", rt::cp("GÓMEZ ÁLVAREZ JOSÉ"), "A");
  declaration("221T", "6", {});
  I303();
  // The name starts at offset 22: tag 11, blank 1, type 1, NIF 9.
  EXPECT_EQ(written().substr(kAuxBlockLength + 22, 80), rt::padr("GOMEZ ALVAREZ JOSE", 80));
}

TEST_F(Vat303RecordTest, NothingDeclaredIsAnNWithTheMarkOfNoActivityAndNoAccount) {
  declarant("B12345674", "TALLERES PEREZ SL", "C");
  declaration("2203", "6", {{"BANCO", kAccount}});
  I303();
  const std::string record = written().substr(kAuxBlockLength);
  EXPECT_EQ(record[12], 'N');
  EXPECT_EQ(record.substr(106, 5), "03213");  // the month, "2", monthly refunds, no simplified regime
  // Page 3's mark of no activity, expected because nothing is declared.
  EXPECT_EQ(record.substr(1464 + 387, 1), "X");
  // BANCO is filled, yet the account field stays blank when nothing is declared.
  EXPECT_EQ(record.substr(1464 + 399, 34), blanks(34));
}

// ---- simplified regime ----

struct ModuleRow {
  const char* epigraph;
  double units;
  double quotas[2];  // A_IMP1, A_IMP2
  double reduction, imp9, index, percentage, imp10, imp11, quota;
};
struct IncomeRow {
  const char* code;
  double income, index, imp8, percentage, imp9, quota;
};

// EXPECT rather than ASSERT: a row that fails to pack is reported, stored as empty text, and the
// test goes on.
std::string packed(int row, const SimplifiedRow& r) {
  const auto p = pack_simplified_row(row, r);
  EXPECT_TRUE(p.has_value());
  return p.value_or("");
}

// Module rows are numbered from 1 in vector order. Income rows carry their own row numbers (4 and
// 6 here) and get SIMn and SIMCUOn but no SIMREDUn.
void add_rows(Fields& f, const std::vector<ModuleRow>& modules, const std::vector<std::pair<int, IncomeRow>>& incomes) {
  for (std::size_t n = 0; n < modules.size(); ++n) {
    const ModuleRow& m = modules[n];
    SimplifiedRow r;
    r.epigraph = m.epigraph;
    r.mod(1) = m.units;
    r.imp(1) = m.quotas[0];
    r.imp(2) = m.quotas[1];
    r.imp(8) = m.quotas[0] + m.quotas[1];
    r.imp(9) = m.imp9;
    r.imp(10) = m.imp10;
    r.imp(11) = m.imp11;
    r.index = m.index;
    r.percentage = m.percentage;
    const int row = static_cast<int>(n) + 1;
    f.emplace_back("SIM" + std::to_string(row), packed(row, r));
    f.emplace_back("SIMCUO" + std::to_string(row), m.quota);
    // The reduction is kept in its own field, not inside the packed row.
    f.emplace_back("SIMREDU" + std::to_string(row), m.reduction);
  }
  for (const auto& [row, i] : incomes) {
    SimplifiedRow r;
    r.epigraph = i.code;
    r.mod(1) = i.income;
    r.index = i.index;
    r.imp(8) = i.imp8;
    r.imp(9) = i.imp9;
    r.percentage = i.percentage;
    f.emplace_back("SIM" + std::to_string(row), packed(row, r));
    f.emplace_back("SIMCUO" + std::to_string(row), i.quota);
  }
}

// A module block of page 2 as the layout table lays it out.
std::string module_block(const std::string& code4, const char* special, long units100, long imp1, long imp2,
                         long imp8, long reduction, bool fourth, const std::string& index3, long percentage100,
                         long quota, long imp9 = 0, long imp10 = 0, long imp11 = 0, long minimum = 0) {
  Spans s;
  // units100 is units × 100 in ten digits (2 gives 200, 1.5 gives 150). Modules 1 and 2 take imp1
  // and imp2, and loop modules 3–7 are zero.
  s.add(code4).add(special).add(digits(std::to_string(units100), 10)).amounts({imp1}).add(zeros(10)).amounts({imp2});
  for (int m = 3; m <= 7; ++m) s.add(zeros(10)).amounts({0});
  s.amounts({imp8, reduction});
  const std::string pct = digits(std::to_string(percentage100), 5);
  // Outside the fourth quarter the index and percentage follow the reduction. In the fourth, they
  // move after imp9 and are followed by imp10, imp11, the minimum and the quota.
  if (!fourth) {
    s.add(index3).add(pct).amounts({quota, 0}).add("000").amounts({0}).add("00000").amounts({0, 0, 0});
  } else {
    s.add("000").add("00000").amounts({0, imp9}).add(index3).amounts({imp10}).add(pct).amounts({imp11, minimum, quota});
  }
  // One module block is 346 characters.
  return s.page(346);
}

std::string income_row(const std::string& code2, long income, const std::string& index6, long imp8, bool fourth,
                       long percentage100, long quota, long imp9 = 0) {
  Spans s;
  s.add(code2).amounts({income}).add(index6).amounts({imp8});
  // An income row is 98 characters. In the fourth quarter the percentage is zeros and imp9
  // precedes the quota.
  if (!fourth) s.add(digits(std::to_string(percentage100), 5)).amounts({quota, 0, 0});
  else s.add("00000").amounts({0, imp9, quota});
  return s.page(98);
}

// Empty slot that fills the second income position on each page 2 in these tests.
const std::string kNoIncome = income_row("00", 0, "000000", 0, false, 0, 0);

TEST_F(Vat303RecordTest, SimplifiedRegimeWithThreeModuleActivitiesAndIncomeRowsWritesPageTwoTwice) {
  declarant("12345678Z", "GARCIA LOPEZ ANA", "AD");
  Fields f{{"SIMDEVADQ", 10}, {"SIMDEDINM", 5}};
  add_rows(f,
           {{"691.9", 2, {1000, 500}, 100, 0, 1, 4, 1400, 0, 56},
            {"722. ", 1.5, {300, 0}, 0, 0, 0.95, 4, 285, 0, 11.40},
            {"691.1", 1, {100, 0}, 0, 0, 1, 4, 100, 0, 4}},
           {{4, {"12", 20000, 0.25, 5000, 2, 0, 100}}, {6, {"07", 1000, 0.5, 500, 2, 0, 10}}});
  declaration("222T", "6", f);
  I303();
  const std::string record = written().substr(kAuxBlockLength);
  // Quotas 56.00 + 11.40 + 4.00 + 100.00 + 10.00 = 181.40; accrued 191.40, deductible 5.00.
  Spans first;
  first.add("<T30302000>").add(" ");
  // Each page 2 holds two income slots and two module blocks. Row 4 and modules 1–2 go on the
  // first page; row 6 and module 3 go on the second.
  first.add(income_row("12", 2000000, "025000", 500000, false, 200, 10000)).add(kNoIncome);
  first.add(module_block("6919", "1", 200, 100000, 50000, 150000, 10000, false, "000", 400, 5600));
  first.add(module_block("722 ", "1", 150, 30000, 0, 30000, 0, false, "095", 400, 1140));
  // SIMDEVADQ 10.00 is the fifth amount (1000), and SIMDEDINM 5.00 appears as 500 in the
  // deductible and its total.
  first.amounts({18140, 0, 0, 0, 1000, 0, 0, 19140, 500, 0, 500, 18640});
  first.add(blanks(590)).add("</T30302000>");
  Spans second;
  // The second page 2 is marked "C" where the first has a blank.
  second.add("<T30302000>").add("C");
  second.add(income_row("07", 100000, "050000", 50000, false, 200, 1000)).add(kNoIncome);
  second.add(module_block("6911", " ", 100, 10000, 0, 10000, 0, false, "000", 400, 400));
  // An empty module block is 5 blanks plus 341 zeros. The 204 zeros replace the twelve
  // 17-character totals (12 × 17).
  second.add(blanks(5) + zeros(341)).add(zeros(204)).add(blanks(590)).add("</T30302000>");
  ASSERT_EQ(record.size(), 1464u + 2 * 1706u + 1200u);
  EXPECT_EQ(record.substr(110, 1), "2");  // D is not the first letter
  EXPECT_EQ(record.substr(1464, 1706), first.page(1706));
  EXPECT_EQ(record.substr(1464 + 1706, 1706), second.page(1706));
  // Page 3: S = the simplified result 186.40.
  EXPECT_EQ(record.substr(1464 + 2 * 1706 + 198, 17), amount(18640));
}

TEST_F(Vat303RecordTest, FourthQuarterWritesTheIndexBelowOneAndTheMinimumQuota) {
  declarant("12345678Z", "GARCIA LOPEZ ANA", "D");
  Fields f{{"SIMCUOTRI", 30}};
  // Row 1: minimum round(300 x 0.95 x 20 / 100, 2) + 10 = 67.00 below the net 285.00.
  add_rows(f, {{"722.1", 1.5, {300, 0}, 0, 0, 0.95, 20, 285, 10, 285}},
           {{4, {"12", 20000, 0.25, 5000, 0, 300, 4700}}});
  declaration("224T", "6", f);
  I303();
  const std::string record = written().substr(kAuxBlockLength);
  ASSERT_EQ(record.size(), 1464u + 1706u + 1200u);
  // With "D" as the first letter, the regime mark is "1".
  EXPECT_EQ(record.substr(110, 1), "1");
  Spans page;
  page.add("<T30302000>").add(" ");
  page.add(income_row("12", 2000000, "025000", 500000, true, 0, 470000, 30000)).add(kNoIncome);
  page.add(module_block("7221", "1", 150, 30000, 0, 30000, 0, true, "095", 2000, 28500, 0, 28500, 1000, 6700));
  // The unused module block still follows the fourth-quarter layout, with zeros and blanks.
  page.add(module_block("    ", " ", 0, 0, 0, 0, 0, true, "000", 0, 0));
  // Quotas 4,985.00 less the 30.00 of the first three quarters.
  page.amounts({0, 498500, 3000, 495500, 0, 0, 0, 495500, 0, 0, 0, 495500});
  page.add(blanks(590)).add("</T30302000>");
  EXPECT_EQ(record.substr(1464, 1706), page.page(1706));
}

TEST(SimplifiedEpigraphTest, SpecialIndicatorAndCode) {
  const struct {
    const char* epigraph;
    const char* code;
  } cases[] = {{"691.9", "6919"}, {"722. ", "722 "}, {"722.1", "7221"}, {"691.1", "6911"}, {"   . ", "    "}};
  // The dot is dropped from the epigraph, so "691.9" gives "6919", and blanks stay blanks: "722. "
  // gives "722 ".
  for (const auto& c : cases) EXPECT_EQ(epigraph_code(c.epigraph), c.code) << c.epigraph;
}

// ---- annual information of a declarant exempt from the 390 ----

class Vat303AnnualPagesTest : public Vat303RecordTest {
 protected:
  void SetUp() override {
    Vat303RecordTest::SetUp();
    open(kAnnualArea, "LIQ390", tables::liq390(), "LIQ390");
  }
  // The annual summary's period "22  " is the year plus two blanks. EMPRESA must match the
  // declaration's 5 for I303() to find it.
  static void annual(const Fields& fields) {
    rt::Table& t = *areas().table(kAnnualArea);
    t.put("PERIODO", "22  ");
    t.put("MODELO", "390");
    t.put("EMPRESA", 5);
    put(kAnnualArea, fields);
  }
};

TEST_F(Vat303AnnualPagesTest, LastPeriodCarriesPagesFourAndFiveFromThe390) {
  declarant("B12345674", "TALLERES PEREZ SL", "AGH");
  // Activity 1: type "1", epigraph "505.1 ", general pro-rata 80 %, CNAE 452, 10,000 and 8,000 euros.
  const std::string a1 = rt::padr("TALLER", 25) + "1" + "505.1 " + "G" + " 80" + "452" + rt::padl("10000", 10) +
                         rt::padl("8000", 10);
  const std::string a2 = rt::padr("ALQUILER", 25) + "-" + "861   " + " " + "  0" + "   " + blanks(20);
  annual({{"ACTI1", a1}, {"ACTI2", a2}, {"TERCEROS", "+"}, {"COEALA", 12.5}, {"COECOM", 100}, {"OPEGEN", 1000},
          {"OPEVIA", 50}, {"OPEINM", 200}, {"BD1_INTER", 400}, {"CD1_INTER", 84}, {"CD1_REGUL", 1}, {"CD2_RECTI", 7}});
  declaration("224T", "6", {{"CUOIVA1", 21}});
  I303();
  const std::string record = written().substr(kAuxBlockLength);
  // Page 4 (998) and page 5 (1523) follow page 3.
  ASSERT_EQ(record.size(), 1464u + 1200u + 998u + 1523u);
  EXPECT_EQ(record.substr(127, 2), "11");
  Spans p4;
  p4.add("<T30304000>").add(" ").add("A015051").add("B  861 ");
  for (int n = 3; n <= 6; ++n) p4.add(blanks(7));
  p4.add("X").add("01250").add("00000").add("00000").add("00000").add("00000");
  p4.amounts({100000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5000, 20000, 0, 85000});
  p4.add(blanks(600)).add("</T30304000>");
  // Page 4 starts at 1464 + 1200 = 2664.
  EXPECT_EQ(record.substr(2664, 998), p4.page(998));
  Spans p5;
  // Activity 1's CNAE, 10,000 and 8,000 euros as cents, "G", and 80 as "08000". The four empty
  // slots follow.
  p5.add("<T30305000>").add(" ").add("452" + amount(1000000) + amount(800000) + "G" + "08000");
  for (int slot = 2; slot <= 5; ++slot) p5.add(blanks(3) + zeros(34) + " " + zeros(5));
  p5.amounts({40000, 8400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100, 8500});
  p5.amounts({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 700, 0, 700});
  p5.add(blanks(672)).add("</T30305000>");
  // Page 5 starts at 2664 + 998 = 3662 and runs to the end of the record.
  EXPECT_EQ(record.substr(3662), p5.page(1523));
}

TEST_F(Vat303AnnualPagesTest, PagesFourAndFiveOnlyInTheLastPeriodAndFiveOnlyWithContent) {
  // OPEGEN alone fills page 4 and leaves page 5 empty, so only 998 is ever added.
  annual({{"OPEGEN", 1000}});
  const struct {
    const char* letters;
    const char* period;
    std::size_t length;
    const char* marks;  // positions 128 and 129
  } cases[] = {{"AG", "223T", 1464 + 1200, "00"},
               {"AG", "224T", 1464 + 1200 + 998, "12"},
               {"BG", "2211", 1464 + 1200, "00"},
               {"BG", "2212", 1464 + 1200 + 998, "12"},
               {"A", "224T", 1464 + 1200, "20"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.letters) + " " + c.period);
    // "A" is quarterly and ends in "4T"; "B" is monthly and ends in "12". Without "G" no page is
    // added, even in the last period.
    declarant("B12345674", "TALLERES PEREZ SL", c.letters);
    declaration(c.period, "6", {});
    I303();
    const std::string record = written().substr(kAuxBlockLength);
    EXPECT_EQ(record.size(), c.length);
    EXPECT_EQ(record.substr(127, 2), c.marks);
  }
}

TEST_F(Vat303AnnualPagesTest, WithoutTheYearsAnnualSummaryNothingIsWritten) {
  annual({});
  // The only summary now belongs to company 6, so the declarant has none.
  areas().table(kAnnualArea)->put("EMPRESA", 6);  // another declarant's
  declarant("B12345674", "TALLERES PEREZ SL", "AG");
  declaration("224T", "6", {});
  EXPECT_THROW(I303(), std::runtime_error);
  EXPECT_EQ(written(), "");
}

}  // namespace
}  // namespace taxelia
