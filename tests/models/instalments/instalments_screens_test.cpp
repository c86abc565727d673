// The instalment screens on an office folder: the 130's instalments and reductions, the 131's
// activity lines, the 202's methods, brackets and refusals, each as the operator types them.
#include "models/instalments/instalments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/form/picture.h"
#include "runtime/text/strings.h"
#include "shell/picker_fixture.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;
using Shown = std::vector<std::pair<std::pair<int, int>, std::string>>;  // (row, col) and the text

std::string shown(double value) { return rt::transform(rt::Value(value), "9,999,999.99"); }

class InstalmentScreenTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
  }
  // Types the keys of an editing pass, checks the screen, and leaves without saving ("-"), so
  // that every case starts from a new declaration.
  void check(void (*routine)(), const char* keys_typed, const Shown& expected) {
    keys(keys_typed);
    backend_.probe([&] {
      for (const auto& [at, text] : expected) EXPECT_EQ(cells(at.first, at.second, text.size()), text) << at.first;
    });
    keys("-");
    routine();
  }
};

TEST_F(InstalmentScreenTest, The130ComputesItsInstalmentsAndReductions) {
  const struct {
    const char* name;
    const char* keys;
    Shown expected;
  } cases[] = {
      {"20 % of the net income less earlier instalments and withholdings", "+10000|4000||500|100||>>",
       {{{7, 65}, shown(6000)}, {{8, 65}, shown(1200)}, {{11, 65}, shown(600)}, {{17, 65}, shown(600)},
        {{21, 65}, shown(600)}}},
      {"expenses above income: no 20 %, the instalment never below zero", "+4000|10000||500|100||>>",
       {{{7, 65}, shown(-6000)}, {{8, 65}, shown(0)}, {{11, 65}, shown(-600)}, {{17, 65}, shown(0)},
        {{19, 65}, shown(0)}}},
      {"farming at 2 % adds to the other activities", "+10000|4000||500|100||50000||250||>",
       {{{14, 65}, shown(1000)}, {{16, 65}, shown(750)}, {{17, 65}, shown(1350)}}},
      {"farming makes up for a negative non-farming instalment", "+4000|10000||500|100||50000||||>",
       {{{11, 65}, shown(-600)}, {{16, 65}, shown(1000)}, {{17, 65}, shown(400)}}},
      {"the reductions in turn, then the earlier payment", "+1500||||||>100|150|80||40||",
       {{{17, 65}, shown(300)}, {{19, 65}, shown(0)}, {{21, 65}, shown(-40)}}},
      {"what the reductions leave", "+5000||||||>100|150|80||40||",
       {{{17, 65}, shown(1000)}, {{19, 65}, shown(670)}, {{21, 65}, shown(630)}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    check(M130, c.keys, c.expected);
  }
}

TEST_F(InstalmentScreenTest, The131QuotaFollowsTheEmployees) {
  const struct {
    const char* employees;
    const char* percentage;
    double quota;
  } cases[] = {{"0", "2", 200}, {"1", "3", 300}, {"2", "4", 400}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.employees);
    const std::string typed = std::string("+7212|10000|") + c.employees + "||||||>>>>";
    check(M131, typed.c_str(),
          {{{6, 60}, c.percentage}, {{6, 65}, shown(c.quota)}, {{11, 34}, shown(10000)}, {{11, 65}, shown(c.quota)},
           {{16, 65}, shown(c.quota)}, {{19, 65}, shown(c.quota)}});
  }
}

TEST_F(InstalmentScreenTest, The131LineWithoutAHeadingIsClearedAndSkipped) {
  rt::Table& t = table("FRACC");
  ASSERT_TRUE(t.append_blank());
  t.put("PERIODO", "221T");
  t.put("MODELO", "131");
  t.put("EMPRESA", kDeclarant);
  for (const auto& [field, value] : std::vector<std::pair<const char*, rt::Value>>{
           {"EPI1", "721.2 "}, {"REN1", 10000}, {"ASA1", 1}, {"CUO1", 300},
           {"EPI2", "505.1 "}, {"REN2", 5000}, {"ASA2", 0}, {"CUO2", 100},
           {"CUOTAEMP", 400}, {"PAGOS", 400}, {"INGRESO", 400}})
    t.put(field, value);
  t.unlock();
  backend_.probe([] {
    EXPECT_EQ(cells(6, 60, 1), "3");  // shown in the display pass
    EXPECT_EQ(cells(21, 65, 12), shown(400));
  });
  keys("+   |");  // the first heading blanked: its line cleared, the cursor on the second one
  backend_.probe([] {
    EXPECT_EQ(cells(6, 34, 45), std::string(45, ' '));
    EXPECT_EQ(cells(11, 65, 12), shown(100));
  });
  keys("5051|||||||>>>>|+-");  // the second line kept, the rest passed; saved and left pending
  M131();
  t.go_top();
  EXPECT_EQ(t.get("REN1").number(), 0);
  EXPECT_EQ(t.get("CUO1").number(), 0);
  EXPECT_EQ(t.get("CUO2").number(), 100);
  EXPECT_EQ(t.get("CUOTAEMP").number(), 100);
  EXPECT_EQ(t.get("INGRESO").number(), 100);
  EXPECT_EQ(t.get("PAGOS").number(), 100);  // the difference before the reductions of earlier quarters
}

TEST_F(InstalmentScreenTest, The202MethodsBracketsAndRefusals) {
  const struct {
    const char* name;
    const char* keys;
    Shown expected;
    const char* account = "";  // something to pay: the account asked after the editing pass
  } cases[] = {
      {"18 % proposed, then overwritten by hand", "+||10000|1500|>>",
       {{{7, 65}, shown(1500)}, {{21, 65}, shown(1500)}}, "|"},
      {"the tax losses offset reduce the base", "+||>100000||10000|>>",
       {{{12, 34}, shown(90000)}, {{13, 34}, shown(90000)}, {{14, 12}, shown(90000)}, {{15, 12}, shown(0)}}},
      {"the lower bracket takes the base, a lower one leaves the rest to the upper", "+||>500000|||||300000|>>",
       {{{13, 34}, shown(500000)}, {{14, 12}, shown(300000)}, {{15, 12}, shown(200000)}}},
      {"a lower bracket above the base is refused", "+||>500000|||||600000|",
       {{{14, 12}, shown(600000)}, {{23, 4}, "LA BASE DEL TRAMO"}}},
      {"the current instalment is never negative", "+||>|||205000||||||||||6000||>",  // two digits leave the percentage
       {{{19, 65}, shown(6000)}, {{20, 65}, shown(0)}}},
      // Half a cent exactly: rounded up on the decimal product, never down on a binary one (the
      // last decimal typed leaves an amount).
      {"18 % of 10,000.25", "+||10000.25|>>", {{{7, 65}, shown(1800.05)}}, "|"},
      {"45 % of a current base of 34,584.70", "+||>34584.70||45>>", {{{12, 65}, shown(15563.12)}}, "|"},
      {"15 % of a lower bracket of 279,620.10", "+||>279620.10|||||15>>", {{{14, 34}, shown(41943.02)}}, "|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keys(c.keys);
    backend_.probe([&] {
      for (const auto& [at, text] : c.expected) EXPECT_EQ(cells(at.first, at.second, text.size()), text) << at.first;
    });
    if (std::string(c.name).starts_with("a lower bracket")) {
      keys("300000|>>");  // the cursor stayed on the lower bracket
      backend_.probe([] { EXPECT_EQ(cells(15, 12, 12), shown(200000)); });
    }
    keys(std::string(c.account) + "-");
    M202();
  }
}

}  // namespace
}  // namespace taxelia::testing
