// The annual accumulation: the year's 303 returns of a declarant, held in a LIQIVA table, added
// into the working copies of a blank 390.
#include "models/vat/summary390/summary_390_accumulation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declarants/entry_cycle_record.h"
#include "edition/tables/liq390.h"
#include "edition/tables/liqiva.h"
#include "runtime/table/table.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "support/record_tables.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

using testing_support::Fields;

class AccumulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    returns_ = &open(5, "LIQIVA", tables::liqiva());
    rt::Table& summary = open(6, "LIQ390", tables::liq390());
    load_working_copies(summary);  // the empty record: every figure blank or zero
  }
  void TearDown() override { areas().close_all(); }

  rt::Table& open(int area, const std::string& name, const std::vector<rt::FieldSpec>& fields) {
    return testing_support::create_in_area(folder_.path(), area, name, fields, name);
  }
  void add_return(const char* period, const Fields& fields, int declarant = 7) {
    ASSERT_TRUE(returns_->append_blank());
    returns_->put("PERIODO", period);
    returns_->put("MODELO", "303");
    returns_->put("EMPRESA", declarant);
    for (const auto& [field, value] : fields) returns_->put(field, value);
  }
  std::vector<std::string> accumulate() { return accumulate_returns(*returns_, 7, "22"); }
  static double m(const std::string& field) { return rt::globals().number("M" + field); }

  testing_support::TempFolder folder_{"accumulation"};
  rt::Table* returns_ = nullptr;
};

// A VAT rate has a line of the ordinary regime only when the annual form has a box for it (0
// for none); surcharge rates go by bands.
TEST(RateLines, VatAndSurchargeRatesGoToTheirLines) {
  const struct {
    double rate;
    int vat;
    int surcharge;
  } cases[] = {{21, 3, 3}, {10, 2, 3}, {5, 5, 3}, {4, 1, 3}, {0, 0, 3}, {5.2, -1, 3},
               {1.4, -1, 2}, {0.5, -1, 1}, {1.75, -1, 4}, {0.625, -1, 2}, {7, -1, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(vat_rate_line(c.rate).value_or(-1), c.vat);
    EXPECT_EQ(surcharge_rate_line(c.rate), c.surcharge);
  }
}

TEST_F(AccumulationTest, AQuarterlyYearPaysCompensatesAndLeavesTheLastResultToCompensate) {
  // +500 (1T), -200 (2T, to compensate), +100 less the 200 brought in (3T: -100), -300 (4T).
  add_return("221T", {{"BASIVA1", 2380.95}, {"TIPIVA1", 21}, {"CUOIVA1", 500}});
  add_return("222T", {{"BASDEDINT", 1000}, {"CUODEDINT", 200}});
  add_return("223T", {{"BASIVA1", 476.19}, {"TIPIVA1", 21}, {"CUOIVA1", 100}, {"COMPENANT", 200}});
  add_return("224T", {{"BASIVA1", 500}, {"TIPIVA1", 10}, {"CUOIVA1", 50}, {"BASIVA2", 1000}, {"TIPIVA2", 5},
                      {"CUOIVA2", 50}, {"BASDEDINT", 2000}, {"CUODEDINT", 400}});
  add_return("221T", {{"CUOIVA1", 999}}, 8);  // another declarant's
  EXPECT_TRUE(accumulate().empty());
  EXPECT_DOUBLE_EQ(m("INGTRIM"), 500);
  EXPECT_DOUBLE_EQ(m("FINCOMP"), 300);
  EXPECT_DOUBLE_EQ(m("DEVTRIM"), 0);
  EXPECT_DOUBLE_EQ(m("FINDEVO"), 0);
  EXPECT_DOUBLE_EQ(m("COMPENANT"), 0);  // brought in during the year, not from the year before
  EXPECT_DOUBLE_EQ(m("ORDBAS3"), 2857.14);
  EXPECT_DOUBLE_EQ(m("ORDCUO3"), 600);
  EXPECT_DOUBLE_EQ(m("ORDBAS2"), 500);  // 10 %
  EXPECT_DOUBLE_EQ(m("ORDCUO2"), 50);
  EXPECT_DOUBLE_EQ(m("ORDBAS5"), 1000);  // 5 %, in its own box
  EXPECT_DOUBLE_EQ(m("ORDCUO5"), 50);
  EXPECT_DOUBLE_EQ(m("BASINTER4"), 3000);
  EXPECT_DOUBLE_EQ(m("DEDINTER4"), 600);
  EXPECT_DOUBLE_EQ(m("DEDINTER"), 600);
}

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

// A line at 0 % goes to its own box; one stored at a rate without a box (typed before the screen
// refused it) goes to the nearest band, and the operator is told which return to correct.
TEST_F(AccumulationTest, ZeroRatedLinesHaveTheirBoxAndARateWithoutOneIsReported) {
  add_return("221T", {{"BASIVA1", 800}, {"TIPIVA1", 0}, {"BASIVA2", 100}, {"TIPIVA2", 7}, {"CUOIVA2", 7}});
  add_return("222T", {{"TIPIVA1", 12}});  // a rate with nothing on its line
  const std::vector<std::string> notices = accumulate();
  EXPECT_DOUBLE_EQ(m("ORDBAS0"), 800);
  EXPECT_DOUBLE_EQ(m("ORDBAS2"), 100);
  EXPECT_DOUBLE_EQ(m("ORDCUO2"), 7);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0], rt::cp("¡ EL 303 1T TIENE UNA LÍNEA AL 7.00 % SIN CASILLA EN EL 390 ! Corríjalo"));
}

// The rows come from the fourth quarter, which computes the year's; the further quotas of the
// simplified regime are the year's sums, like every other amount.
TEST_F(AccumulationTest, TheFourthQuarterBringsTheRowsAndEveryQuarterItsFurtherQuotas) {
  const std::string row_2t(168, '2');
  const std::string row_4t = "673.2" + std::string(163, ' ');
  add_return("221T", {{"SIMDEVINM", 4}, {"SIMDEVSUJ", 1.5}, {"SIMDEDINM", 20}, {"SIMDEDREG", 2}});
  add_return("222T", {{"SIM1", row_2t}, {"SIMCUO1", 10}, {"SIMDEVADQ", 5}});
  add_return("223T", {{"SIMDEDREG", 3.25}});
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
  EXPECT_DOUBLE_EQ(m("SIMDEVADQ"), 12);
  EXPECT_DOUBLE_EQ(m("SIMDEVINM"), 4);
  EXPECT_DOUBLE_EQ(m("SIMDEVSUJ"), 1.5);
  EXPECT_DOUBLE_EQ(m("SIMDEDINM"), 20);
  EXPECT_DOUBLE_EQ(m("SIMDEDREG"), 5.25);
  EXPECT_DOUBLE_EQ(m("REGU805"), 12);
  EXPECT_DOUBLE_EQ(m("LIQUIADU"), 3);
}

}  // namespace
}  // namespace taxelia
