// The result rule of the 303: compensation applied and left, the State's share, the simplified
// regime, the type letter and when a refund is offered.
#include "models/vat/vat_result.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace taxelia {
namespace {

struct CompensationCase {
  const char* what;
  double r;          // the result before compensation (one accrued quota)
  double compenant;
  bool refund;
  double applied, left, total;
  // Letter for option "6" with an empty account.
  char letter;  // internet file, no account
};

class CompensationTest : public ::testing::TestWithParam<CompensationCase> {};

TEST_P(CompensationTest, AppliesWhatTheResultAllows) {
  const CompensationCase& c = GetParam();
  // PTEADU 10 and FORALES 5 are added after compensation. For example, 1000 − 300 + 10 + 5 = 715.
  const Vat303Result r = vat303_result({.accrued = c.r, .pteadu = 10, .compenant = c.compenant, .forales = 5,
                                        .ingcomple = 1, .refund = c.refund});
  EXPECT_DOUBLE_EQ(r.compensation_applied, c.applied) << c.what;
  EXPECT_DOUBLE_EQ(r.compensation_left, c.left) << c.what;
  EXPECT_DOUBLE_EQ(r.total, c.total) << c.what;
  // The final result is the total less INGCOMPLE, here 1.
  EXPECT_DOUBLE_EQ(r.final_result, c.total - 1) << c.what;
  EXPECT_EQ(vat303_type_letter(r, "", c.refund, "6"), c.letter) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompensationTest,
    ::testing::Values(CompensationCase{"result above the pending", 1000, 300, false, 300, 0, 715, 'I'},
                      CompensationCase{"result below the pending", 200, 300, false, 200, 100, 15, 'I'},
                      CompensationCase{"negative result keeps it all", -50, 300, false, 0, 300, -35, 'C'},
                      CompensationCase{"refund applies it all", -50, 300, true, 300, 0, -335, 'D'},
                      CompensationCase{"nothing pending", -20, 0, false, 0, 0, -5, 'C'},
                      CompensationCase{"zero total", -15, 0, false, 0, 0, 0, 'N'}),
    [](const ::testing::TestParamInfo<CompensationCase>& param) {
      // Spaces become underscores because googletest accepts only letters, digits and underscores
      // in parameter names.
      std::string name = param.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(VatResultTest, GeneralSimplifiedAndStateShareFromTheRecordFields) {
  // Accrued: 259.26 + 64.20 + 0.01 = 323.47. Simplified accrued: 56 + 100 + 4 − 50 (SIMCUOTRI) =
  // 110. Sum: 200 + 100 + 0.50 (REGU805) = 300.50, of which 60% is 180.30.
  const std::map<std::string, double, std::less<>> record{
      {"CUOIVA1", 259.26}, {"CUOREQ1", 64.20}, {"CUOMODREC", 0.01}, {"CUODEDINT", 100.00}, {"CUORECDED", 23.47},
      {"SIMCUO1", 56.00},  {"SIMCUO5", 100.00}, {"SIMCUOTRI", 50.00}, {"SIMDEVADQ", 4.00}, {"SIMDEDREG", 10.00},
      {"REGU805", 0.50},   {"COEFICEST", 60.00}};
  const auto amount = [&record](std::string_view f) {
    const auto it = record.find(f);
    // A field absent from the record counts as 0.
    return it == record.end() ? 0.0 : it->second;
  };
  const Vat303Result r = vat303_result(vat303_input(amount, " "));
  EXPECT_DOUBLE_EQ(r.accrued, 323.47);
  EXPECT_DOUBLE_EQ(r.deductible, 123.47);
  EXPECT_DOUBLE_EQ(r.general, 200.00);
  EXPECT_DOUBLE_EQ(r.simplified_accrued, 110.00);
  EXPECT_DOUBLE_EQ(r.simplified_deductible, 10.00);
  EXPECT_DOUBLE_EQ(r.simplified, 100.00);
  EXPECT_DOUBLE_EQ(r.sum, 300.50);
  EXPECT_DOUBLE_EQ(r.state_share, 180.30);
  EXPECT_TRUE(vat303_input(amount, "+").refund);
}

TEST(VatResultTest, StateShareOfNoneOrAllLeavesTheSum) {
  // A share of 0 or 100 both leave the whole sum, 33.33.
  for (double share : {0.0, 100.0}) EXPECT_DOUBLE_EQ(vat303_result({.accrued = 33.33, .coeficest = share}).state_share, 33.33);
}

TEST(VatResultTest, TypeLetterOutsideTheInternetFileIsBlankAndAnAccountMakesDirectDebit) {
  const Vat303Result due = vat303_result({.accrued = 10});
  EXPECT_EQ(vat303_type_letter(due, "1220381234561234567890", false, "6"), 'U');
  EXPECT_EQ(vat303_type_letter(due, "", false, "7"), ' ');
  EXPECT_EQ(vat303_type_letter(vat303_result({}), "", false, "7"), 'N');
}

TEST(VatResultTest, RefundFollowsTheDeclarationsOwnPeriod) {
  struct Case {
    double result;
    const char* period;
    const char* letters;
    bool offered;
  } cases[] = {{-1, "4T", "A", true},  {-1, "2T", "A", false}, {-1, "12", "B", true}, {-1, "11", "B", false},
               {-1, "05", "C", true},  {-1, "2T", "AD", false}, {0, "4T", "A", false}, {5, "05", "C", false}};
  for (const Case& c : cases)
    EXPECT_EQ(vat303_refund_offered(c.result, c.period, c.letters), c.offered) << c.period << ' ' << c.letters;
}

}  // namespace
}  // namespace taxelia
