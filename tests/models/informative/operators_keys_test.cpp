// The counting rule of the operators' keys and the interior sheets it gives, as the summary,
// the listing, the record file and a batch's count read them.
#include <gtest/gtest.h>

#include <memory>

#include "models/informative/m349.h"
#include "models/informative/operators_fixture.h"
#include "models/informative/operators_keys.h"
#include "runtime/text/cp850.h"
#include "shell/program_globals.h"
#include "support/office.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 3;

class OperatorKeysTest : public ::testing::Test {
 protected:
  // Opens the 349 tables on a fresh Office and makes declarant 3 current, the one count_operators
  // is asked about.
  void SetUp() override {
    reset_program_state();
    office_ = std::make_unique<testing_support::Office>();
    open_operators();
    rt::globals().set("MNUMERO", kDeclarant);
  }
  void TearDown() override {
    areas().close_all();
    office_.reset();
  }
  std::unique_ptr<testing_support::Office> office_;
};

TEST_F(OperatorKeysTest, EachOperatorCountsUnderEveryKeyItHasAndNothingElseCounts) {
  // Number 0 is the header record, and its NOMBRE is a receipt rather than an operator name.
  add_operator(kDeclarant, 0, "", "", "1234567890123");  // a header record is no operator
  add_operator(kDeclarant, 1, "DE", "1", "A", {{"COMPRAS", rt::Value(10.5)}, {"VENTATRI", rt::Value(-2.0)}});
  add_operator(kDeclarant, 2, "FR", "2", "B", {{"COMPRAS", rt::Value(4.25)}, {"RECTICOM", rt::Value(3.0)}});
  // The count array gets a 1 in the ninth slot for this operator, while the amount stays 0.
  add_operator(kDeclarant, 3, "IT", "3", "C", {{"ANTERVSER", rt::Value(50.0)}});  // only the earlier base
  add_operator(kDeclarant + 1, 1, "PT", "4", "D", {{"COMPRAS", rt::Value(99.0)}});
  const OperatorTotals t = count_operators(opened("OPERA"), kDeclarant);
  EXPECT_EQ(t.count, (std::array<int, kOperatorKeys>{2, 0, 0, 0, 1, 1, 0, 0, 1, 0}));
  EXPECT_EQ(t.amount, (std::array<double, kOperatorKeys>{14.75, 0, 0, 0, -2, 3, 0, 0, 0, 0}));
  // In this data, operations are slots 1 and 5: 2 + 1 = 3 operations for 14.75 − 2 = 12.75.
  // Rectifications are slots 6 and 9: 1 + 1 = 2 for 3.
  EXPECT_EQ(t.operations(), 3);
  EXPECT_DOUBLE_EQ(t.operations_amount(), 12.75);
  EXPECT_EQ(t.rectifications(), 2);
  EXPECT_DOUBLE_EQ(t.rectifications_amount(), 3);
}

// Operations run on in sheets of 15; rectifications start their own sheets of 10.
TEST_F(OperatorKeysTest, SheetsOfOperationsAndRectificationsAndTheBatchLine) {
  const struct {
    int operations, rectifications, operation_sheets, rectification_sheets;
  } cases[] = {{0, 0, 0, 0}, {15, 0, 1, 0}, {16, 3, 2, 1}, {1, 10, 1, 1}, {1, 11, 1, 2}};
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.operations) + " operations, " + std::to_string(c.rectifications));
    // Each case uses a new declarant number, so operators from earlier cases are not counted.
    const int declarant = ++number;
    for (int n = 1; n <= c.operations; ++n) add_operator(declarant, n, "DE", "1", "A", {{"VENTAS", rt::Value(1.0)}});
    for (int n = 1; n <= c.rectifications; ++n)
      add_operator(declarant, 100 + n, "DE", "1", "A", {{"RECTIVEN", rt::Value(1.0)}});
    rt::globals().set("MNUMERO", declarant);
    EXPECT_EQ(sheets_349(), (std::vector<int>{c.operation_sheets, c.rectification_sheets}));
  }
  const std::vector<int> batch{12, 3};
  // sheet_counts_349 formats four covers and the batch's 12 and 3 sheets as one line, which is
  // compared as UTF-8.
  EXPECT_EQ(rt::to_utf8(sheet_counts_349(4, batch)),
            "(0) Carátulas =   4; (I) Operac.Intracomu.=  12; (R) Rectif.Intracomu.=   3");
}

}  // namespace
}  // namespace taxelia::testing
