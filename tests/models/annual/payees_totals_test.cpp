// The summary's figures: lines and amounts by key with each payee's sick leave counted once,
// the interior sheets of four lines, and the year's withholding returns 111 it is reconciled with.
#include <gtest/gtest.h>

#include "models/annual/payees.h"
#include "models/annual/payees_fixture.h"
#include "runtime/text/cp850.h"

namespace taxelia::testing {
namespace {

using payees::FiledReturn;
using payees::KeyTotals;

// This gives the position of a key in payees::kKeys, which indexes the per-key arrays of
// KeyTotals.
std::size_t at(char key) { return payees::kKeys.find(key); }

class PayeesTotalsTest : public PayeesTest {
 protected:
  // Totals come from the tables in areas 4 and 6, the same two the sick-leave test empties between
  // cases.
  static KeyTotals totals() { return payees::key_totals(*areas().table(4), *areas().table(6), kDeclarant); }
};

TEST_F(PayeesTotalsTest, SickLeaveIsCountedOnceOnTheLineThatCarriesIt) {
  // Payee 1's sick leave is 40 + 10 = 50.00 paid and 4 + 1 = 5.00 withheld. For two key-A lines,
  // key A takes 100 + 100 + 50 = 250.
  const struct {
    const char* name;
    std::vector<std::pair<const char*, int>> lines;  // key and subkey, 100.00 paid and 10.00 withheld each
    char carrier;                                     // the key whose totals take the 50.00 and 5.00
    double carrier_paid;                              // that key's payments
  } cases[] = {
      {"two key-A lines", {{"A", 1}, {"A", 2}}, 'A', 250},
      {"keys B then A", {{"B", 1}, {"A", 1}}, 'A', 150},
      {"key B of subkey 1", {{"C", 0}, {"B", 1}}, 'B', 150},
      {"no line can carry it", {{"B", 2}, {"C", 0}}, ' ', 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both areas are emptied so that each case starts with no payees and no lines.
    for (int area : {4, 6}) {
      rt::Table& t = *areas().table(area);
      for (t.go_top(); !t.eof(); t.skip()) t.delete_record();
    }
    payee(1, {{"ILTRETRI", rt::Value(40.0)}, {"ILTESPEC", rt::Value(10.0)}, {"ILTRETEN", rt::Value(4.0)},
              {"ILTINGRE", rt::Value(1.0)}});
    for (const auto& [key, subkey] : c.lines)
      line(1, key, subkey, {{"RETRIBUCI", rt::Value(100.0)}, {"RETENCION", rt::Value(10.0)}});
    const KeyTotals t = totals();
    const double sick_paid = c.carrier == ' ' ? 0 : 50, sick_withheld = c.carrier == ' ' ? 0 : 5;
    // Sick leave adds to the amounts but never to the line count, which stays at 2 in every case.
    EXPECT_EQ(t.total_lines(), 2);
    EXPECT_DOUBLE_EQ(t.total_payments(), 200 + sick_paid);
    EXPECT_DOUBLE_EQ(t.total_withholdings(), 20 + sick_withheld);
    if (c.carrier != ' ') {
      EXPECT_DOUBLE_EQ(t.payments[at(c.carrier)], c.carrier_paid);
    }
  }
}

TEST_F(PayeesTotalsTest, InteriorSheetsHoldFourLines) {
  const struct {
    int lines, sheets;
  } cases[] = {{0, 0}, {1, 1}, {4, 1}, {8, 2}, {9, 3}};
  for (const auto& c : cases) EXPECT_EQ(payees::sheets_of(c.lines), c.sheets) << c.lines << " lines";
  // Nine lines of three payees, by key.
  for (int p = 1; p <= 3; ++p)
    for (const char* key : {"A", "C", "G"}) line(p, key, key[0] == 'C' ? 0 : 1, {{"RETRIBUCI", rt::Value(1.0)}});
  const KeyTotals t = totals();
  EXPECT_EQ(t.lines[at('A')], 3);
  EXPECT_EQ(t.lines[at('G')], 3);
  EXPECT_EQ(payees::sheets_of(t.total_lines()), 3);
  // As a batch counts them, and shows them on the message row.
  EXPECT_EQ(payees::interior_sheets_190(), std::vector<int>{3});
  const std::vector<int> sheets{12};
  EXPECT_EQ(rt::to_utf8(payees::sheet_counts_190(4, sheets)),
            "  Carátulas para imprimir entre límites =   4; Hojas Interiores =  12");
}

TEST_F(PayeesTotalsTest, TheReconciliationTakesEveryReturn111OfTheDeclarantWithItsForestGains) {
  // Only model 111 returns of kDeclarant count, so the 115 return and the other declarant's return
  // are left out.
  return_111(kDeclarant, "111", "221T", {{"TRADINBAS", rt::Value(1000.0)}, {"TRADINRET", rt::Value(150.0)},
                                         {"FORDINBAS", rt::Value(200.0)}, {"FORDINRET", rt::Value(30.0)}});
  return_111(kDeclarant, "111", "2212", {{"PRODINBAS", rt::Value(500.0)}, {"PRODINRET", rt::Value(75.0)},
                                         {"FORESPBAS", rt::Value(10.0)}, {"FORESPRET", rt::Value(1.5)},
                                         {"IMADINBAS", rt::Value(1.0)}, {"IMADINRET", rt::Value(0.2)}});
  return_111(kDeclarant, "115", "221T", {{"TRADINBAS", rt::Value(999.0)}});
  return_111(kDeclarant + 1, "111", "221T", {{"TRADINBAS", rt::Value(999.0)}});
  const std::vector<FiledReturn> got = payees::filed_returns(*areas().table(3), kDeclarant);
  ASSERT_EQ(got.size(), 2u);
  const struct {
    const char* period;
    double bases, withholdings;
  } want[] = {{"1T", 1200, 180}, {"12", 511, 76.7}};
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].period, want[i].period);
    EXPECT_DOUBLE_EQ(got[i].bases, want[i].bases);
    EXPECT_DOUBLE_EQ(got[i].withholdings, want[i].withholdings);
  }
}

}  // namespace
}  // namespace taxelia::testing
