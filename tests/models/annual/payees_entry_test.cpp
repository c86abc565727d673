// The payees' list run headless on an office: an income line whose key is blanked is deleted
// and leaves the payee's keys; a payee whose name is blanked is deleted with its lines once the
// operator confirms; the accrual year must be before the edition's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declarants/entry_cycle.h"
#include "models/annual/payees.h"
#include "runtime/text/strings.h"
#include "shell/picker_fixture.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;

class PayeesEntryTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    open_borrowed(model_entry("190").borrows);
    add_numbered("PERCE", kDeclarant, 0, "");
    add_payee(1, "ALFA", "AC", {{"A", 1, 100}, {"C", 0, 50}});
    add_payee(2, "BETA", "G", {{"G", 1, 10}});
  }

  struct Line {
    std::string key;
    int subkey;
    double money;
    double year = 0;
    friend bool operator==(const Line&, const Line&) = default;
  };
  static void add_payee(int number, const char* name, const char* keys, const std::vector<Line>& lines) {
    add_numbered("PERCE", kDeclarant, number, name);
    rt::Table& p = table("PERCE");
    p.lock_record();
    p.put("NIF", "12345678Z");
    p.put("TABLA", keys);
    p.unlock();
    rt::Table& t = table("RETRI");
    for (const Line& l : lines) {
      ASSERT_TRUE(t.append_blank());
      t.put("NUMEMPRE", kDeclarant);
      t.put("NUMPERCE", number);
      t.put("CLAVE", l.key);
      t.put("SUBCLAVE", l.subkey);
      t.put("RETRIBUCI", l.money);
      t.unlock();
    }
  }
  // The payees' numbers with their keys, and the lines of one payee, as stored.
  std::vector<std::string> payees() const {
    std::vector<std::string> found;
    rt::Table t(office_.folder() / "LIQPERCE.DBF");
    for (t.go_top(); !t.eof(); t.skip())
      found.push_back(std::to_string(static_cast<int>(t.number("NUMERO"))) + ":" + rt::rtrim(t.get("TABLA").text()));
    return found;
  }
  std::vector<Line> lines_of(int payee) const {
    std::vector<Line> found;
    rt::Table t(office_.folder() / "LIQRETRI.DBF");
    for (t.go_top(); !t.eof(); t.skip())
      if (t.number("NUMPERCE") == payee)
        found.push_back({t.get("CLAVE").text(), static_cast<int>(t.number("SUBCLAVE")), t.number("RETRIBUCI"),
                         t.number("EJERCICIO")});
    return found;
  }
  // An existing payee revised: its identity and address groups passed over.
  void revise(int payee) {
    keys(std::to_string(payee) + "|+");
    keys("|||");     // tax id, name, representative
    keys("||||||");  // address and pension plans
  }
  // The picker left, the summary passed: no replaced return, no listing, left unfinished.
  void leave_and_sum_up() { keys("-|--"); }
};

TEST_F(PayeesEntryTest, ALineWhoseKeyIsBlankedIsDeletedAndLeavesThePayeesKeys) {
  revise(1);
  keys("|||||||||");  // line 1 kept whole
  press(rt::key::kDel);
  keys("|");   // line 2's key blanked
  keys("|");   // line 3 has none
  keys(">>>>>");  // the family block, which key A still asks
  keys("|");   // accepted
  leave_and_sum_up();
  run_declaration(payees::declaration_190());
  EXPECT_EQ(lines_of(1), (std::vector<Line>{{"A", 1, 100}}));
  EXPECT_EQ(payees(), (std::vector<std::string>{"0:", "1:A", "2:G"}));
}

TEST_F(PayeesEntryTest, APayeeWhoseNameIsBlankedIsDeletedWithItsLinesOnceConfirmed) {
  const struct {
    const char* answer;
    int after;  // what ends the payee: Esc leaves it as it was, Enter accepts it deleted
    std::vector<std::string> payees;
  } cases[] = {{"-", rt::key::kEsc, {"0:", "1:AC", "2:G"}}, {"+", rt::key::kEnter, {"0:", "2:G"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    open_borrowed(model_entry("190").borrows);
    keys("1|+|");
    for (int i = 0; i < 4; ++i) press(rt::key::kDel);
    keys("|");
    backend_.probe([] { EXPECT_EQ(cells(23, 4, 10), "¿ BORRAR ?"); });
    keys(c.answer);
    press(c.after);
    leave_and_sum_up();
    run_declaration(payees::declaration_190());
    EXPECT_EQ(payees(), c.payees);
  }
  EXPECT_TRUE(lines_of(1).empty());
  EXPECT_EQ(lines_of(2).size(), 1u);
}

TEST_F(PayeesEntryTest, TheAccrualYearMustComeBeforeTheEditionsYear) {
  revise(2);
  keys("||||||||");  // key, subkey, amounts and territory of line 1
  keys("2022|");
  backend_.probe([] { EXPECT_EQ(rt::getlist().current_var(), "A_EJER[1]"); });  // refused
  for (int i = 0; i < 4; ++i) press(rt::key::kDel);
  keys("2021|");
  keys("..");  // no more lines (key G asks no family data)
  keys("|");
  leave_and_sum_up();
  run_declaration(payees::declaration_190());
  EXPECT_EQ(lines_of(2), (std::vector<Line>{{"G", 1, 10, 2021}}));
}

}  // namespace
}  // namespace taxelia::testing
