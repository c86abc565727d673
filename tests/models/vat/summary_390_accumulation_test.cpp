// The annual accumulation: the year's 303 returns of a declarant, held in a LIQIVA table, added
// into the working copies of a blank 390.
#include "models/vat/summary_390_accumulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declarants/entry_cycle_record.h"
#include "edition/tables/liq390.h"
#include "edition/tables/liqiva.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "support/record_tables.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

using testing_support::Fields;

// Each test starts from LIQIVA in area 5 and LIQ390 in area 6, both fresh in a temporary folder,
// with blank working copies loaded from LIQ390. Tests add 303 rows, call accumulate, and then read
// the M-prefixed globals.
class AccumulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This runs before the tables are opened, so areas and globals left by an earlier test do not
    // reach this one.
    reset_program_state();
    returns_ = &open(5, "LIQIVA", tables::liqiva());
    rt::Table& summary = open(6, "LIQ390", tables::liq390());
    load_working_copies(summary);  // the empty record: every figure blank or zero
  }
  void TearDown() override { areas().close_all(); }

  rt::Table& open(int area, const std::string& name, const std::vector<rt::FieldSpec>& fields) {
    return testing_support::create_in_area(folder_.path(), area, name, fields, name);
  }
  // The default declarant 7 is the one accumulate reads. Pass another number to add a row that
  // must be left out. The fields are put after PERIODO, MODELO and EMPRESA, so an entry in fields
  // replaces those values.
  void add_return(const char* period, const Fields& fields, int declarant = 7) {
    ASSERT_TRUE(returns_->append_blank());
    returns_->put("PERIODO", period);
    returns_->put("MODELO", "303");
    returns_->put("EMPRESA", declarant);
    for (const auto& [field, value] : fields) returns_->put(field, value);
  }
  // The year "22" matches the first two characters of every period these tests add, such as "221T"
  // or "2203".
  void accumulate() { accumulate_returns(*returns_, 7, "22"); }
  // Reads the working copy named "M" plus the field, so m("INGTRIM") reads MINGTRIM.
  static double m(const std::string& field) { return rt::globals().number("M" + field); }

  testing_support::TempFolder folder_{"accumulation"};
  rt::Table* returns_ = nullptr;
};

TEST(RateLines, VatAndSurchargeRatesGoToTheirLines) {
  const struct {
    double rate;
    int vat;
    int surcharge;
  } cases[] = {{21, 3, 3}, {10, 2, 3}, {5, 2, 3}, {4, 1, 3}, {0, 3, 3}, {5.2, 2, 3},
               {1.4, 3, 2}, {0.5, 3, 1}, {1.75, 3, 4}, {0.625, 3, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(vat_rate_line(c.rate), c.vat);
    EXPECT_EQ(surcharge_rate_line(c.rate), c.surcharge);
  }
}

// Traced sums: ORDBAS3 is 2380.95 + 476.19 = 2857.14 and ORDCUO3 is 500 + 100 = 600. Deductions
// are 1000 + 2000 = 3000 with quota 200 + 400 = 600. Only the 4T result of -300 stays as FINCOMP.
TEST_F(AccumulationTest, AQuarterlyYearPaysCompensatesAndLeavesTheLastResultToCompensate) {
  // +500 (1T), -200 (2T, to compensate), +100 less the 200 brought in (3T: -100), -300 (4T).
  add_return("221T", {{"BASIVA1", 2380.95}, {"TIPIVA1", 21}, {"CUOIVA1", 500}});
  add_return("222T", {{"BASDEDINT", 1000}, {"CUODEDINT", 200}});
  add_return("223T", {{"BASIVA1", 476.19}, {"TIPIVA1", 21}, {"CUOIVA1", 100}, {"COMPENANT", 200}});
  add_return("224T", {{"BASIVA1", 500}, {"TIPIVA1", 10}, {"CUOIVA1", 50}, {"BASIVA2", 1000}, {"TIPIVA2", 5},
                      {"CUOIVA2", 50}, {"BASDEDINT", 2000}, {"CUODEDINT", 400}});
  // Its 999 quota appears in no total, which shows that rows of declarant 8 are skipped.
  add_return("221T", {{"CUOIVA1", 999}}, 8);  // another declarant's
  accumulate();
  EXPECT_DOUBLE_EQ(m("INGTRIM"), 500);
  EXPECT_DOUBLE_EQ(m("FINCOMP"), 300);
  EXPECT_DOUBLE_EQ(m("DEVTRIM"), 0);
  EXPECT_DOUBLE_EQ(m("FINDEVO"), 0);
  EXPECT_DOUBLE_EQ(m("COMPENANT"), 0);  // brought in during the year, not from the year before
  EXPECT_DOUBLE_EQ(m("ORDBAS3"), 2857.14);
  EXPECT_DOUBLE_EQ(m("ORDCUO3"), 600);
  EXPECT_DOUBLE_EQ(m("ORDBAS2"), 1500);  // 10 % and 5 % lines together
  EXPECT_DOUBLE_EQ(m("ORDCUO2"), 100);
  EXPECT_DOUBLE_EQ(m("BASINTER4"), 3000);
  EXPECT_DOUBLE_EQ(m("DEDINTER4"), 600);
  EXPECT_DOUBLE_EQ(m("DEDINTER"), 600);
}

// The 30 brought in with January counts as from the year before, so INGTRIM is 100 - 30 = 70. The
// refunds before December add up to 80 + 40 = 120 in DEVTRIM, and December's 25 goes only to
// FINDEVO.
TEST_F(AccumulationTest, RefundsOfTheYearAndOfTheLastPeriodGoToTheirOwnTotals) {
  // A monthly-refund filer asks for the refund of every negative month, December included.
  add_return("2201", {{"CUOIVA1", 100}, {"COMPENANT", 30}});
  add_return("2203", {{"CUODEDINT", 80}, {"DEVOLUCIO", "+"}});
  add_return("2207", {{"CUODEDINT", 40}, {"DEVOLUCIO", "+"}});
  add_return("2212", {{"CUODEDINT", 25}, {"DEVOLUCIO", "+"}});
  accumulate();
  EXPECT_DOUBLE_EQ(m("COMPENANT"), 30);
  EXPECT_DOUBLE_EQ(m("INGTRIM"), 70);
  EXPECT_DOUBLE_EQ(m("DEVTRIM"), 120);
  EXPECT_DOUBLE_EQ(m("FINDEVO"), 25);
  EXPECT_DOUBLE_EQ(m("FINCOMP"), 0);
}

// Only the 4T return supplies the simplified rows and figures. That is why MSIM1 equals row_4t and
// SIMDEVADQ is 7 rather than 5 + 7.
TEST_F(AccumulationTest, TheFourthQuarterBringsTheSimplifiedRowsWithTheirReductions) {
  // Both rows are 168 characters long: row_4t is 5 characters of text plus 163 blanks.
  const std::string row_2t(168, '2');
  const std::string row_4t = "673.2" + std::string(163, ' ');
  add_return("222T", {{"SIM1", row_2t}, {"SIMCUO1", 10}, {"SIMDEVADQ", 5}});
  add_return("224T", {{"SIM1", row_4t},
                      {"SIMCUO1", 1900},
                      {"SIMREDU1", 100},
                      {"SIM2", "721.2"},
                      {"SIMCUO2", 800},
                      {"SIM3", "659.4"},
                      {"SIMCUO3", 300},
                      {"SIM4", "  "},
                      {"SIMCUO4", 50},
                      {"SIMDEVADQ", 7},
                      {"REGU805", 12},
                      {"PTEADU", 3}});
  accumulate();
  EXPECT_EQ(rt::globals().text("MSIM1"), row_4t);
  EXPECT_DOUBLE_EQ(m("SIMCUO1"), 1900);
  EXPECT_DOUBLE_EQ(m("SIMREDU1"), 100);
  EXPECT_DOUBLE_EQ(m("SIMCUO2") + m("SIMCUO3"), 1100);
  EXPECT_DOUBLE_EQ(m("SIMCUO4"), 0);  // a row beginning with two blanks is not copied
  EXPECT_DOUBLE_EQ(m("SIMDEVADQ"), 7);
  EXPECT_DOUBLE_EQ(m("REGU805"), 12);
  EXPECT_DOUBLE_EQ(m("LIQUIADU"), 3);
}

}  // namespace
}  // namespace taxelia
