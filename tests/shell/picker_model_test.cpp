/*
 * Tests the model picker, F_MODELO, which reads a code from queued keys and stores the code, or
 * "-", in MMODELO. A code refused for the print option in MOPCION or for the period in MMEMTRIM
 * and MMEMMES shows its message on row 23 and asks again. An accepted code sets MAREA, MPERIODO
 * and the caption, opens that model's tables in areas 4 and 6, and leaves area 1 selected.
 */
#include <filesystem>

#include "picker_fixture.h"
#include "runtime/text/strings.h"

namespace taxelia::testing {
namespace {

class ModelPicker : public PickerTest {
 protected:
  // F_CIERRA closes the tables the picks opened before the base teardown checks that every queued
  // key was used.
  void TearDown() override {
    F_CIERRA();
    PickerTest::TearDown();
  }
  void set_period(const char* quarter, const char* month) {
    vars().set("MMEMTRIM", quarter);
    vars().set("MMEMMES", month);
  }
  // Picks a model that must be accepted at once.
  void pick(const std::string& code) {
    type(code);
    EXPECT_TRUE(F_MODELO());
    EXPECT_EQ(vars().text("MMODELO"), code);
  }
};

// F_MODELO returns true even when the operator leaves, with MMODELO set to "-". Areas 4 and 6
// still hold FRACC and SOCIE afterwards, so no refusal opened a model's tables.
TEST_F(ModelPicker, RefusalsKeepAskingUntilTheOperatorLeaves) {
  struct Case {
    const char* code;
    const char* option;  // MOPCION: the print option when called from the print menu
    const char* quarter;
    const char* month;
    const char* message;
  } cases[] = {
      {"999", "1", "4T", "12", "¡ NO VALIDO !"},
      {"30 ", "1", "4T", "12", "¡ NO VALIDO !"},
      {"303", "5", "1T", "01", "¡ NO VALIDO EN DISQUETE !"},
      {"132", "6", "1T", "01", "¡ NO VALIDO EN ESTA MODALIDAD !"},
      {"303", "7", "1T", "01", "¡ NO VALIDO EN ESTA MODALIDAD !"},
      {"390", "1", "3T", "09", "¡ FUERA DE PERIODO !"},
      {"190", "6", "4T", "11", "¡ FUERA DE PERIODO !"},
      {"347", "1", "3T", "12", "¡ FUERA DE PERIODO !"},
  };
  for (const Case& c : cases) {
    vars().set("MOPCION", c.option);
    set_period(c.quarter, c.month);
    type(c.code);
    backend_.probe([c] {
      EXPECT_EQ(cells(23, 4, 33), std::string("¿ MODELO ?    [") + c.code + "]  [-  ] Salir ");
      // The message is padded in the code page, as the screen holds it, and then turned into UTF-8
      // to compare with the cells.
      EXPECT_EQ(cells(23, 40, 39), rt::to_utf8(rt::padr(rt::cp(c.message), 39))) << c.code << " " << c.option;
    });
    type("-");
    EXPECT_TRUE(F_MODELO());
    EXPECT_EQ(vars().text("MMODELO"), "-");
  }
  EXPECT_EQ(areas().alias(4), "FRACC");
  EXPECT_EQ(areas().alias(6), "SOCIE");
}

TEST_F(ModelPicker, SetsCaptionAreaPeriodAndOpensTheModelsTables) {
  // The index is removed so that the later check shows that picking 190 builds it again.
  std::filesystem::remove(office_.folder() / "LIQPERCE.NDX");
  struct Case {
    const char* code;
    const char* option;
    int area;
    const char* period;
    const char* area4;
    const char* area6;
    const char* row5_period;
  } cases[] = {
      {"190", "6", 2, "22  ", "PERCE", "RETRI", "  /22"},
      {"130", "7", 4, "224T", "FRACC", "SOCIE", "4T/22"},  // after 190: area 4 is LIQFRACC again
      {"347", "1", 5, "22  ", "FRACC", "TERCE", "  /22"},
      {"180", "1", 3, "224T", "FRACC", "ARREN", "4T/22"},
      {"202", "6", 6, "223P", "FRACC", "SOCIE", "3P/22"},  // after 180: area 6 is LIQSOCIE again
      {"349", "5", 5, "224T", "FRACC", "OPERA", "4T/22"},
      {"390", "1", 6, "22  ", "FRACC", "LIQ390", "  /22"},
  };
  // MPERIODO is the year "22" followed by the quarter "4T", the MMEMSOCI value "3P" for 202, or
  // blanks for yearly models. Row 5 shows the same parts as "4T/22".
  set_period("4T", "12");
  vars().set("MMEMSOCI", "3P");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    vars().set("MOPCION", c.option);
    pick(c.code);
    EXPECT_EQ(vars().number("MAREA"), c.area);
    EXPECT_EQ(vars().text("MPERIODO"), c.period);
    EXPECT_EQ(areas().alias(4), c.area4);
    EXPECT_EQ(areas().alias(6), c.area6);
    EXPECT_EQ(areas().selected(), 1);
    EXPECT_EQ(cells(5, 73, 5), c.row5_period);
  }
  EXPECT_TRUE(std::filesystem::exists(office_.folder() / "LIQPERCE.NDX"));

  set_period("1T", "01");
  pick("132");
  EXPECT_EQ(cells(5, 1, 57), "PAGO FRACCIONADO (132: INGRESOS INFER. 50% PENULTIMO AÑO)");
  // The caption goes into MCLASE in the code page, while the screen cells are compared in UTF-8.
  EXPECT_EQ(vars().text("MCLASE"), rt::cp("PAGO FRACCIONADO (132: INGRESOS INFER. 50% PENULTIMO AÑO)"));
}

}  // namespace
}  // namespace taxelia::testing
