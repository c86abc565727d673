/*
 * Drives the whole program through scripted keys from the title screen and checks screen rows,
 * bell counts, exit codes and the stored settings. A Scenario queues key presses and
 * then-callbacks, and run() plays them in order. It returns 0 once the program exits, and
 * std::nullopt when the keys run out while the program still waits for input. Each test builds its
 * own Scenario.
 */
#include <gtest/gtest.h>

#include "runtime/keys/keys.h"
#include "runtime/value/variables.h"
#include "support/scenario.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

TEST(MainMenu, StartsRefusesAWrongChoiceAndLeavesWithExitCodeZero) {
  Scenario s;
  int bells_at_menu = 0;
  s.then([&] { EXPECT_NE(Scenario::row(23).find("Pulse cualquier tecla para continuar . . ."), std::string::npos); })
      .press(kEnter)
      .then([&] {
        EXPECT_NE(Scenario::row(3).find(" MENU DE TAXELIA-22 "), std::string::npos);
        EXPECT_EQ(Scenario::cells(8, 17, 26), "[1] Preparar Declaraciones");
        EXPECT_EQ(Scenario::cells(14, 17, 29), "[4] Mantenimiento de Ficheros");
        EXPECT_NE(Scenario::row(23).find("¿ OPCION ?    [ ]  [-] Salir"), std::string::npos);
        // Taking the bell count here lets the refused "9" be checked as exactly one extra bell
        // rather than as any bell at all.
        bells_at_menu = s.bells();
      })
      .type("9")
      .then([&] { EXPECT_EQ(s.bells(), bells_at_menu + 1); })
      .type("-")
      .then([&] {
        EXPECT_NE(Scenario::row(3).find(" SALIR DEL PROGRAMA "), std::string::npos);
        EXPECT_NE(Scenario::row(23).find("¿ SEGURO ?    [ ]  [+] Sí / [-] Volver al Menú"), std::string::npos);
      })
      .type("x")  // only "+" and "-" are taken
      .type("-")
      .then([&] { EXPECT_NE(Scenario::row(3).find(" MENU DE TAXELIA-22 "), std::string::npos); })
      .type("-+");
  // The final "-+" asks to leave and confirms with "+", so run() ends with exit code 0 instead of
  // stopping for want of keys.
  EXPECT_EQ(s.run(), 0);
  EXPECT_NE(Scenario::row(23).find("Salida de TAXELIA-22. Gracias por su utilización"), std::string::npos);
}

TEST(MainMenu, SubMenusShowTheirOptionsAndReturn) {
  Scenario s;
  s.press(kEnter)
      .type("4")
      .then([] {
        EXPECT_NE(Scenario::row(3).find(" 4.- MANTENIMIENTO DE FICHEROS "), std::string::npos);
        EXPECT_NE(Scenario::row(10).find("[2] Eliminar una Declaración"), std::string::npos);
        EXPECT_NE(Scenario::row(16).find("[5] Preparar Datos Período"), std::string::npos);
      })
      .type("5")
      .then([] {
        EXPECT_NE(Scenario::row(3).find(" 4.5.- PREPARAR DATOS PERIODO "), std::string::npos);
        EXPECT_NE(Scenario::row(23).find("¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir"), std::string::npos);
      })
      .type("-")  // not past the warning
      .type("-")
      .type("3")
      .then([] { EXPECT_NE(Scenario::row(12).find("[3] De Declaraciones Impresas"), std::string::npos); })
      .type("-");
  EXPECT_EQ(s.run(), std::nullopt);  // still at the main menu
  EXPECT_NE(Scenario::row(3).find(" MENU DE TAXELIA-22 "), std::string::npos);
}

TEST(MainMenu, InsAtTheTitleEditsTheDistributorLineAndSavesIt) {
  {
    Scenario s;
    // Ins at the title opens the distributor line, and Enter stores it. "-+" then leaves the
    // program so that the value is saved.
    s.press(rt::key::kIns).type("ASESORES PEREZ").press(kEnter).type("-+");
    EXPECT_EQ(s.run(), 0);
    EXPECT_EQ(rt::globals().text("MMEMDISTRI"), "ASESORES PEREZ");
    // A second start shows the saved line on the title screen.
    bool shown = false;
    s.then([&] { shown = Scenario::row(21).find("ASESORES PEREZ") != std::string::npos; });
    // Runs the same Scenario again with no queued keys, so the check on row 21 sees only the title
    // screen.
    EXPECT_EQ(s.run(), std::nullopt);
    EXPECT_TRUE(shown);
  }
}

TEST(MainMenu, MonochromeConsoleForcesColoursOff) {
  Scenario s(/*colors=*/false);
  s.press(kEnter);
  // One Enter is enough for start-up to have settled MMEMCOLOR before the keys run out.
  EXPECT_EQ(s.run(), std::nullopt);
  EXPECT_EQ(rt::globals().text("MMEMCOLOR"), "-");
  EXPECT_EQ(rt::globals().text("MMEMEJER"), "22");
}

}  // namespace
}  // namespace taxelia::testing
