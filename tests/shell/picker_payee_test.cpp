/*
 * Tests the payee picker, F_PERCE, over LIQPERCE opened in area 4 as PERCE. Declarant 5 has a
 * header record numbered 0 and payees 1 to 7, while declarant 6 has only the header. "+" offers
 * the next free number and refuses one that already exists. Typing a number picks an existing
 * payee and sets MAMBITO and MREGIS.
 */
#include "picker_fixture.h"
#include "runtime/keys/keys.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

class PayeePicker : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    open_in_area(4, "LIQPERCE", "PERCE");
    add_numbered("PERCE", 5, 0, "");
    for (int n = 1; n <= 7; ++n) add_numbered("PERCE", 5, n, "PERCEPTOR " + std::to_string(n));
    add_numbered("PERCE", 6, 0, "");
    vars().set("MNUMERO", 5);
  }
  void TearDown() override {
    F_CIERRA();
    PickerTest::TearDown();
  }
  // Checks the number offered and the text of the message row when the next key is asked.
  void expect_prompt(double number, const std::string& text) {
    backend_.probe([number, text] {
      EXPECT_EQ(vars().number("MPERCENUM"), number);
      EXPECT_NE(row(23).find(text), std::string::npos) << row(23);
    });
  }
};

TEST_F(PayeePicker, NewPayeeIsOfferedTheNextNumberAndMustBeFree) {
  type("+");
  // 8 is one more than the highest payee, 7. The header record 0 is not counted as a payee.
  expect_prompt(8, "NUEVO NUMERO      8  (-) Salir  ELIJA NUMERO");
  type("3");
  press(kEnter);
  expect_prompt(3, "(-) Salir  ¡ YA EXISTE !");
  type("9");
  press(kEnter);
  EXPECT_EQ(F_PERCE(), "+");
  EXPECT_EQ(vars().number("MPERCENUM"), 9);
  EXPECT_EQ(vars().number("MREGIS"), 0);
  EXPECT_EQ(vars().text("MAMBITO"), "XXX");
  EXPECT_EQ(areas().alias(areas().selected()), "PERCE");

  vars().set("MNUMERO", 6);  // only the summary's header record
  type("+");
  // With only the header there, the number offered is 1.
  expect_prompt(1, "ELIJA NUMERO");
  type("-");  // back to the first question
  expect_prompt(0, "¿ PERCEPTOR ?     0  (.) Buscar / (-) Salir / (+) Alta ");
  type("-");
  EXPECT_EQ(F_PERCE(), "-");
  EXPECT_EQ(vars().number("MREGIS"), 0);
}

TEST_F(PayeePicker, ExistingPayeeByNumber) {
  type("12");
  press(kEnter);
  expect_prompt(12, "(+) Alta  ¡ NO EXISTE !");
  type("3");
  press(kEnter);
  EXPECT_EQ(F_PERCE(), "+");
  // MAMBITO holds the declarant and payee numbers right-aligned. MREGIS is 4 because payee 3 is
  // the fourth record appended, after the header and payees 1 and 2.
  EXPECT_EQ(vars().text("MAMBITO"), "  5   3");
  EXPECT_EQ(vars().number("MREGIS"), 4);
  EXPECT_EQ(vars().text("MMENSAJE"), "");
}

}  // namespace
}  // namespace taxelia::testing
