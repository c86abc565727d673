/*
 * Tests the shell's screen helpers, including centring, menu checks and the stack of framed
 * windows. It also covers the option and "¿ CORRECTO ?" prompts and GET fields whose hooks come
 * from F_WHEN, F_NADA, F_NULO and F_CALCU. Keys are queued before the call that reads them, and a
 * probe runs when input is next awaited. The calculator tests open it with "+" on a field of kind
 * 4 and then check the value left in the field.
 */
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "shell/calculator.h"
#include "shell_fixture.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

TEST_F(ShellTest, CentreUsesIntegerMidpoint) {
  // The midpoint of 1 and 78 is 39 in integer division. Half of the six-character text is 3, so
  // the text starts at column 36.
  F_CENTRA(3, 1, 78, " MENU ");
  EXPECT_EQ(row(3).substr(36, 6), " MENU ");
  EXPECT_EQ(row(3).substr(30, 6), "      ");
}

// Choices are compared in steps of the value's length. "113" sits inside "111303390" at offset 1
// but matches none of the steps at 0, 3 and 6, so it is refused. Each refusal rings the bell once.
TEST_F(ShellTest, MenuValidationWalksChoicesInStepsOfTheValue) {
  struct Case {
    const char* value;
    const char* choices;
    bool ok;
  } cases[] = {{" ", " +-", true}, {"x", "+-", false}, {"-", "1234-", true},
               {"303", "111303390", true}, {"113", "111303390", false}, {"12", "111303390", false}};
  for (const auto& c : cases) {
    const int before = backend_.bells();
    EXPECT_EQ(F_MENU(c.value, c.choices), c.ok) << c.value << " in " << c.choices;
    EXPECT_EQ(backend_.bells() - before, c.ok ? 0 : 1) << c.value;
  }
}

TEST_F(ShellTest, WindowsCloseInReverseOrderAndEmptyStackIsHarmless) {
  rt::console().screen().write(14, 5, "BACKGROUND");
  const std::string before = row(14);
  F_ABRECUAD(10, 2, 20, 40, " VENTANA ");
  EXPECT_EQ(cells(10, 2, 3), "╔══");
  EXPECT_NE(row(11).find(" VENTANA "), std::string::npos);
  EXPECT_EQ(cells(14, 2, 5), "║    ");
  F_ABRECUAD(12, 4, 18, 30, "");
  EXPECT_EQ(window_depth(), 2u);
  F_CIERCUAD();
  F_CIERCUAD();
  EXPECT_EQ(row(14), before);
  // A third close with no window open changes nothing.
  F_CIERCUAD();
  EXPECT_EQ(row(14), before);
  EXPECT_EQ(window_depth(), 0u);
}

TEST_F(ShellTest, OptionPromptRefusesWrongChoiceWithTheBell) {
  vars().declare("MMENSAJE", " (+) Alta");
  type("5");
  type("2");
  EXPECT_TRUE(F_OPCION("1234-"));
  EXPECT_EQ(vars().text("MOPCION"), "2");
  EXPECT_EQ(cells(23, 4, 40), "¿ OPCION ?    [2]  [-] Salir (+) Alta   ");
  // "5" is not a choice, so it rings and is refused, and the queued "2" is then accepted.
  EXPECT_EQ(backend_.bells(), 2);  // the prompt's own alert and the refused "5"
  type("-");
  EXPECT_FALSE(F_OPCION("1234-"));
}

TEST_F(ShellTest, CorrectPromptTakesBlankAsAcceptAndEscAsLeave) {
  // A blank answer is accepted and stored as " ". Esc makes F_CORRECTO return false and stores
  // "-".
  press(kEnter);
  EXPECT_TRUE(F_CORRECTO(" +-"));
  EXPECT_EQ(vars().text("MOPCION"), " ");
  EXPECT_NE(row(23).find("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios"), std::string::npos);
  press(rt::key::kEsc);
  EXPECT_FALSE(F_CORRECTO(" +-"));
  EXPECT_EQ(vars().text("MOPCION"), "-");
}

// A help text replaces the whole message row: after "+" at "¿ CORRECTO ?" nothing of the prompt
// is left beside it, whatever the help kind.
TEST_F(ShellTest, AHelpTextIsWrittenOnAClearedMessageRow) {
  for (int kind : {4, 6}) {
    press('+');
    F_CORRECTO(" +-");
    F_WHEN(kind, "");
    EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   (+) Calculadora") << kind;
    // '+' is unbound at the end of each pass, so the next kind starts without that binding.
    unbind_key('+');
  }
}

// Insert mode, switched on with Ins, stands at the right end of the top row until it is
// switched off; a key that a full field refuses in insert mode says why.
TEST_F(ShellTest, InsertModeIsShownAndAFullFieldSaysWhyItRefuses) {
  vars().declare("MA", "ABC");
  // The field is already full for its "!!!" picture, so "x" in insert mode is refused and MA keeps
  // "ABC".
  F_GET(10, 10, "MA", "!!!");
  press(rt::key::kIns);
  backend_.probe([] { EXPECT_EQ(cells(0, 77, 3), "Ins"); });
  type("x");
  backend_.probe([] {
    EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   ¡ CAMPO LLENO ! Con [Ins] no cabe más: pulse [Ins] para escribir encima");
  });
  press(rt::key::kIns);
  backend_.probe([] { EXPECT_EQ(cells(0, 77, 3), "   "); });
  press(kEnter);
  rt::getlist().read();
  EXPECT_EQ(vars().text("MA"), "ABC");
  EXPECT_FALSE(rt::getlist().insert_mode());
}

TEST_F(ShellTest, SkipKeyAbandonsTheGroupAndMarksIt) {
  vars().declare("MA", "   ");
  vars().declare("MB", "   ");
  // '.' triggers the skip that F_NADA offers: the group is left at once, M_SALTO becomes "+", '.'
  // is unbound and MB is never read. MPASA "-" makes F_GRUPO read the fields rather than only show
  // them.
  F_GET(10, 10, "MA", "!!!", [] { return F_WHEN(2, ""); }, [] { return F_NADA("[.]"); });
  F_GET(11, 10, "MB", "!!!");
  type(".");
  type("ZZZ");  // never read: the group was abandoned
  vars().declare("MPASA", "-");
  F_GRUPO();
  EXPECT_EQ(cells(23, 4, 27), "En blanco no hay. [.] Salto");
  EXPECT_EQ(vars().text("M_SALTO"), "+");
  EXPECT_FALSE(rt::hot_keys().bound('.'));
  EXPECT_EQ(vars().text("MB"), "   ");
}

TEST_F(ShellTest, BlankFirstFieldOfARepeatedLineClearsTheLine) {
  vars().declare("MCON", "   ");
  vars().declare("MIMP", 5.0);
  rt::console().screen().write(12, 0, "LINEA ANTERIOR");
  // F_NULO on a blank MCON clears the whole repeated line, columns 0 to 79 of row 12, even though
  // the next field was never reached.
  F_GET(12, 20, "MCON", "!!!", {}, [] { return F_NULO(vars().get("MCON"), 12, 0, 12, 79); });
  F_GET(12, 30, "MIMP", "999.99");
  press(kEnter);
  rt::getlist().read();
  EXPECT_EQ(row(12), std::string(80, ' '));
}

TEST_F(ShellTest, DisplayPassShowsAndDrops) {
  vars().declare("MX", 12.5);
  // MPASA "+" makes F_GRUPO only show the fields and then empty the get list.
  vars().declare("MPASA", "+");
  F_GET(5, 5, "MX", "999.99");
  F_GRUPO();
  EXPECT_EQ(cells(5, 5, 6), " 12.50");
  EXPECT_TRUE(rt::getlist().empty());
}

TEST_F(ShellTest, BaseFieldComputesItsQuota) {
  vars().declare("MBASE", 0.0);
  vars().declare("MCUOTA", 0.0);
  int recomputed = 0;
  // Leaving MBASE sets MCUOTA to the base times 0.21 and runs the callback once, then '+' is
  // unbound again.
  F_GET(5, 5, "MBASE", "99,999,999.99", [] { return F_WHEN(4, ""); }, [&] {
    return F_CALCU(vars().number("MBASE"), "MCUOTA", 0.21, [&] { ++recomputed; });
  });
  type("1234.55");
  press(kEnter);
  rt::getlist().read();
  EXPECT_EQ(vars().number("MCUOTA"), 259.26);  // 259.2555 rounded half away
  EXPECT_EQ(recomputed, 1);
  EXPECT_FALSE(rt::hot_keys().bound('+'));
}

TEST_F(ShellTest, PickerKeysStoreTheirCodes) {
  struct Case {
    const char* var;
    rt::Value initial;
    int key;
    rt::Value stored;
  } cases[] = {{"MNUMERO", rt::Value(5), '+', rt::Value(999)},   {"MPERCENUM", rt::Value(5), '+', rt::Value(9999)},
               {"MNUMERO", rt::Value(5), '-', rt::Value(-1)},    {"MNUMERO", rt::Value(5), '.', rt::Value(0)},
               {"MNOMBRE", rt::Value("ABC"), '+', rt::Value("+")}, {"MNOMBRE", rt::Value("ABC"), '.', rt::Value(".")}};
  for (const auto& c : cases) {
    vars().declare(c.var, c.initial);
    bind_key(c.key, F_SETMENU);
    F_GET(5, 5, c.var, c.initial.is_number() ? "9999" : "!!!");
    press(c.key);
    rt::getlist().read();
    EXPECT_EQ(vars().get(c.var), c.stored) << c.var << " " << char(c.key);
    unbind_key(c.key);
  }
}

TEST_F(ShellTest, PageKeysAtAPickerOnlyRing) {
  vars().declare("MNUMERO", 0);
  bind_key(rt::key::kPgDn, F_SETMENU);
  F_GET(5, 5, "MNUMERO", "999");
  // PgDn only rings and leaves the field, so the 7 typed next is what is stored.
  press(rt::key::kPgDn);
  type("7");
  press(kEnter);
  rt::getlist().read();
  EXPECT_EQ(vars().number("MNUMERO"), 7);
  EXPECT_EQ(backend_.bells(), 1);
}

// The calculator, reached with "+" on a numeric field of kind 4.
class CalculatorTest : public ShellTest {
 protected:
  // The Enter after the calculator's keys leaves the field, so the value returned is what the
  // calculator left in it.
  double run(double initial, const char* picture, const std::function<void()>& keys) {
    vars().declare("MIMPORTE", initial);
    F_GET(5, 40, "MIMPORTE", picture, [] { return F_WHEN(4, ""); });
    press('+');
    keys();
    press(kEnter);  // leaves the field after the calculator
    rt::getlist().read();
    return vars().number("MIMPORTE");
  }
};

// 15% of 200 is 30, and "=" puts that into the field.
TEST_F(CalculatorTest, PercentOfAProduct) {
  EXPECT_EQ(run(200, "99,999,999.99", [&] {
              press('*');  // 200 is the first operand
              type("15");
              press('%');
              press('=');
            }),
            30);
}

// "+" after the percentage adds it to the first operand: 200 + 30 = 230.
TEST_F(CalculatorTest, PercentAddedToTheTotal) {
  EXPECT_EQ(run(200, "99,999,999.99", [&] {
              press('*');
              type("15");
              press('%');
              press('+');
              press(kEnter);
            }),
            230);
}

TEST_F(CalculatorTest, DivisionByZeroShowsEAndResets) {
  bool seen = false;
  EXPECT_EQ(run(50, "99,999,999.99", [&] {
              press('/');
              type("0");
              press(kEnter);
              // After a division by zero, the calculator shows "E", and Esc leaves the field at
              // 50.
              backend_.probe([&] { seen = cells(16, 17, 1) == "E"; });
              press(rt::key::kEsc);
            }),
            50);
  EXPECT_TRUE(seen);
}

TEST_F(CalculatorTest, ResultThatDoesNotFitACountIsRefused) {
  bool seen = false;
  // 12 − 20 is −8, which the unsigned "9,999" picture cannot hold, so "E" is shown. The 7 typed
  // next is accepted.
  EXPECT_EQ(run(12, "9,999", [&] {
              press('-');
              type("20");
              press(kEnter);  // -8 cannot go into a count
              backend_.probe([&] { seen = cells(16, 17, 1) == "E"; });
              type("7");
              press(kEnter);
            }),
            7);
  EXPECT_TRUE(seen);
}

TEST_F(CalculatorTest, EscLeavesTheFieldUnchangedAndRestoresKeys) {
  EXPECT_EQ(run(42, "99,999,999.99", [&] {
              type("9");
              press(rt::key::kEsc);
            }),
            42);
  // Esc in the calculator restores the field's "+" binding, removes its own "*" binding and closes
  // its window.
  EXPECT_TRUE(rt::hot_keys().bound('+'));
  EXPECT_FALSE(rt::hot_keys().bound('*'));
  EXPECT_EQ(window_depth(), 0u);
}

}  // namespace
}  // namespace taxelia::testing
