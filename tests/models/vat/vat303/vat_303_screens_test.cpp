// The 303's screens on an office folder as the operator types them: the period of the
// declarant's letters, the quotas of the rates, the State's share as loaded, the refund prompt,
// the simplified regime's rows, and a value too large for its packed row refused.
#include "models/vat/vat.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "models/vat/simplified/simplified_rows.h"
#include "runtime/form/picture.h"
#include "runtime/text/strings.h"
#include "shell/picker_fixture.h"
#include "support/declaration_records.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;
using Shown = std::vector<std::pair<std::pair<int, int>, std::string>>;  // (row, col) and the text

std::string shown(double value, const char* picture = "9,999,999.99") {
  return rt::transform(rt::Value(value), picture);
}

class Vat303ScreenTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
  }
  void letters(const char* iva) {
    vars().set("MIVA", iva);
    rt::Table& t = table("EMPRESAS");
    t.seek(rt::Value(kDeclarant));
    t.lock_record();
    t.put("IVA", iva);
    t.unlock();
  }
  static void stored(const char* period, const DeclarationFields& fields) {
    add_declaration(table("IVA"), period, "303", kDeclarant, fields);
  }
  static rt::Table& declaration() {
    rt::Table& t = table("IVA");
    t.go_top();
    return t;
  }
  // Types the keys, checks the screen, and leaves without saving ("-").
  void check(const char* keys_typed, const Shown& expected) {
    keys(keys_typed);
    backend_.probe([&] {
      for (const auto& [at, text] : expected) EXPECT_EQ(cells(at.first, at.second, text.size()), text) << at.first;
    });
    keys("-");
    M303();
  }
};

TEST_F(Vat303ScreenTest, ThePeriodFollowsTheLettersAndSoDoTheScreens) {
  const struct {
    const char* letters;
    const char* period;
    const char* title;
  } cases[] = {{"A", "221T", "REGIMEN GENERAL"}, {"B", "2201", "REGIMEN GENERAL"}, {"C", "2201", "REGIMEN GENERAL"},
               {"AD", "221T", "REGIMEN GENERAL"}, {"D", "221T", "SIMPLIFICADO (1T A 3T)"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    letters(c.letters);
    backend_.probe([&] { EXPECT_NE(rt::to_utf8(rt::console().screen().row_text(3)).find(c.title), std::string::npos); });
    keys("-");
    M303();
    EXPECT_EQ(vars().text("MPERIODO"), c.period);
  }
}

TEST_F(Vat303ScreenTest, RatesComputeTheQuotasAndTheTotals) {
  letters("A");
  // 21 % of 1,234.56 is 259.26; a surcharge of 5.2 % on the same base is 64.20.
  check("+1234.56" "21|>>1234.56" "5.2|>",  // a full amount leaves its field
        {{{7, 49}, shown(259.26)},
         {{15, 49}, shown(64.20)},
         {{19, 66}, shown(323.46, "99,999,999.99")},
         {{21, 66}, shown(323.46, "99,999,999.99")}});
}

// A rate the annual summary has no box for is refused where it is typed; the help of the first
// field revised stands alone on the message row, not over the end of "¿ CORRECTO ?".
TEST_F(Vat303ScreenTest, AVatRateWithoutABoxInTheAnnualSummaryIsRefused) {
  letters("A");
  keys("+");
  backend_.probe([] { EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   (+) Calculadora"); });
  keys("1000.00" "7|");
  backend_.probe([] {
    EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   ¡ EL TIPO 7.00 % NO TIENE CASILLA EN EL 390 ! Tipos: 0, 4, 5, 10 y 21");
  });
  check("5|>>>", {{{7, 49}, shown(50)}});
}

TEST_F(Vat303ScreenTest, TheStatesShareLoadsAsAllOfItWhenItIsNoPercentage) {
  letters("A");
  const struct {
    double stored;
    double loaded;
  } cases[] = {{0, 100}, {150, 100}, {60, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    stored("221T", {{"COEFICEST", c.stored}});
    backend_.probe([&c] { EXPECT_EQ(vars().number("MCOEFICEST"), c.loaded); });
    keys("-");
    M303();
    table("IVA").go_top();
    table("IVA").lock_record();
    table("IVA").delete_record();
  }
}

TEST_F(Vat303ScreenTest, ANegativeResultInTheYearsLastQuarterOffersTheRefund) {
  letters("A");
  vars().set("MMEMTRIM", "4T");
  stored("224T", {{"COMPENANT", 50}, {"DEVOLUCIO", "+"}});
  // The deductible screen revised: 210.00 to deduct; the result screen shows -210.00, less the
  // 50.00 pending on row 18.
  keys("|+1000|210|>>");
  keys("|");
  backend_.probe([] {
    EXPECT_EQ(cells(15, 64, 13), shown(-210, "99,999,999.99"));
    EXPECT_EQ(cells(18, 64, 13), shown(-260, "99,999,999.99"));
  });
  keys("|");
  backend_.probe([] { EXPECT_EQ(rt::substr(cells(23, 4, 20), 1, 10), "DEVOLUCION"); });
  keys("+-");
  M303();
  rt::Table& t = declaration();
  EXPECT_EQ(t.get("CUODEDINT").number(), 210);
  EXPECT_EQ(t.get("DEVOLUCIO").text(), "+");
  EXPECT_EQ(t.get("ESTADO").text(), "  ");
}

TEST_F(Vat303ScreenTest, WithoutTheRefundPromptTheStoredRefundIsCleared) {
  // A monthly filer in month 11 with the quarter setting at 4T is not offered a refund.
  letters("B");
  vars().set("MMEMTRIM", "4T");
  vars().set("MMEMMES", "11");
  stored("2211", {{"DEVOLUCIO", "+"}});
  keys("|+1000|210|>>||-");
  M303();
  EXPECT_EQ(declaration().get("DEVOLUCIO").text(), " ");
  EXPECT_EQ(declaration().get("PERIODO").text(), "2211");
}

TEST_F(Vat303ScreenTest, AModuleActivityComputesItsQuotaAndIsPacked) {
  letters("D");
  // Module quotas 1,000.00 and 500.00, reductions 100.00, index 1, percentage 4: 1,500.00,
  // then 1,400.00, then a quota of 56.00.
  keys("+6919" "2|1000||500|" "||||||||||" "100|1|4|");  // the epigraph leaves when full
  backend_.probe([] {
    EXPECT_EQ(cells(15, 25, 10), shown(1500, "999,999.99"));
    EXPECT_EQ(cells(17, 25, 10), shown(1400, "999,999.99"));
    EXPECT_EQ(cells(18, 25, 10), shown(56, "999,999.99"));
    EXPECT_EQ(cells(19, 66, 13), shown(56, "99,999,999.99"));
  });
  keys("|>>|");  // the other two activities passed, the screen accepted
  keys("||");      // the income screen and the result screen accepted
  keys("-");       // not finished
  M303();
  rt::Table& t = declaration();
  const SimplifiedRow row = unpack_simplified_row(1, t.get("SIM1").text(), t.get("SIMCUO1").number(), t.get("SIMREDU1").number());
  EXPECT_EQ(row.epigraph, "691.9");
  EXPECT_EQ(row.imp(8), 1500);
  EXPECT_EQ(row.imp(10), 1400);
  EXPECT_EQ(row.quota, 56);
  EXPECT_EQ(row.reduction, 100);
}

TEST_F(Vat303ScreenTest, AnIncomeTooLargeForItsRowIsRefusedOnTheScreen) {
  letters("D");
  // 1,000,000.00 of income at the index 1.5 makes 1,500,000.00, more than the row can hold.
  keys("|+12" "1000000|1.5|");
  backend_.probe([] {
    EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   ¡ LA CUOTA DEVENGADA NO CABE EN LA ACTIVIDAD 1 ! Corrija el valor");
  });
  keys("0.5|");  // the index corrected: 500,000.00
  backend_.probe([] { EXPECT_EQ(cells(8, 46, 10), shown(500000, "999,999.99")); });
  keys(">>>>>>-");
  M303();
  EXPECT_TRUE(declaration().eof());
}

TEST_F(Vat303ScreenTest, ADisplayPassLeavesThePackedRowsAsTheyWere) {
  letters("AD");
  // Rows as another edition may have packed them: blanks where this one writes zeros.
  const std::string row1 = "691.9" + rt::padl("2", 9) + std::string(154, ' ');
  const std::string row4 = "12" + std::string(166, ' ');
  stored("221T", {{"SIM1", row1}, {"SIM4", row4}, {"SIMCUO1", 56}});
  // Every screen only shown; the result screen revised and accepted, so the record is saved.
  keys("||||+>>>>|-");
  M303();
  rt::Table& t = declaration();
  EXPECT_EQ(t.get("SIM1").text(), row1);
  EXPECT_EQ(t.get("SIM4").text(), row4);
  EXPECT_EQ(t.get("SIM2").text(), std::string(168, ' '));
}

}  // namespace
}  // namespace taxelia::testing
