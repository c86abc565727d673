// The configuration and change-of-period screens: values outside what each field takes are
// refused, a revision applies at once, and the settings are in the settings file afterwards.
#include <gtest/gtest.h>

#include <string>

#include "maintenance_fixture.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/screen/console.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

class SettingsScreens : public MaintenanceTest {
 protected:
  // The settings as the settings file holds them now.
  rt::Variables stored_settings() const {
    rt::Variables stored;
    std::string error;
    EXPECT_TRUE(rt::restore_memfile(office_.folder() / "LIQMEMOR.MEM", stored, error)) << error;
    return stored;
  }
};

TEST_F(SettingsScreens, ConfigurationRevisedAppliesAtOnceAndIsSaved) {
  backend_.probe([] {
    EXPECT_EQ(cells(3, 28, 23), " 4.3.- CONFIGURACIONES ");
    EXPECT_EQ(cells(7, 21, 29), "Fecha de Trabajo   : 15-03-22");
    EXPECT_EQ(cells(9, 21, 31), "Tamaño de Página   : 72 (72/66)");
    EXPECT_EQ(cells(11, 21, 18), "Versión del D.O.S.");
    EXPECT_EQ(cells(12, 21, 29), "anterior a la 3.3  : +  (+/-)");
    EXPECT_EQ(cells(14, 21, 29), "Avisos Sonoros     : +  (+/-)");
    EXPECT_EQ(cells(18, 21, 49), "Tipo de Cursor     : 1  (1='_'/2='▄'/3='█'/4='▀')");
    EXPECT_EQ(cells(20, 21, 29), "Monitor en Color   : +  (+/-)");
    EXPECT_EQ(cells(23, 4, 30), "¿ CORRECTO ?  [ ]  [+] Revisar");
  });
  type("+");
  press(kEnter);  // the working date kept
  int bells = 0;
  type("70");     // refused
  backend_.probe([&] { bells = backend_.bells(); });
  type("66");
  type("-");      // tables forced to disk after saving
  type("-");      // no sound
  type("+");      // confirm every entry
  type("5");      // refused
  type("3");
  type("-");      // no colours
  backend_.probe([&] {
    EXPECT_EQ(vars().number("MMEMPAGINA"), 66);
    EXPECT_EQ(vars().text("MMEMAVISO"), "");
    EXPECT_EQ(rt::console().screen().cursor_shape(), rt::CursorShape::Block);
    EXPECT_EQ(backend_.bells(), bells + 1);  // the cursor shape 5; the question now silent
    // The screen drawn again on the new menu background, with the new values.
    EXPECT_EQ(cells(3, 28, 23), " 4.3.- CONFIGURACIONES ");
    EXPECT_EQ(cells(9, 21, 31), "Tamaño de Página   : 66 (72/66)");
    EXPECT_EQ(cells(18, 21, 22), "Tipo de Cursor     : 3");
  });
  press(kEnter);  // accepted
  run_option("3");

  EXPECT_FALSE(vars().exists("MSUENA"));
  EXPECT_TRUE(rt::getlist().confirm());  // every later entry confirmed with Enter
  const rt::Variables stored = stored_settings();
  EXPECT_EQ(stored.number("MMEMPAGINA"), 66);
  EXPECT_EQ(stored.text("MMEMDOS"), "-");
  EXPECT_EQ(stored.text("MMEMAVISO"), "");
  EXPECT_EQ(stored.text("MMEMCONFIR"), "+");
  EXPECT_EQ(stored.number("MMEMCURSOR"), 3);
  EXPECT_EQ(stored.text("MMEMCOLOR"), "-");

  // The menu background captured again: the maintenance menu is drawn on it without caption.
  restore_menu_background();
  EXPECT_EQ(row(3).find("CONFIGURACIONES"), std::string::npos);
  EXPECT_EQ(cells(9, 21, 10), "          ");
}

TEST_F(SettingsScreens, PeriodChangeKeepsQuarterMonthAndInstalmentApart) {
  backend_.probe([] {
    EXPECT_EQ(cells(3, 27, 25), " 4.4.- CAMBIO DE PERIODO ");
    EXPECT_EQ(cells(8, 21, 25), "Ejercicio Actual   : 2022");
    EXPECT_EQ(cells(10, 21, 22), "Trimestre   \"      : 1");
    EXPECT_EQ(cells(12, 21, 23), "Mes         \"      :  1");
    EXPECT_EQ(cells(14, 21, 22), "Sociedades  \"      : 1");
  });
  type("+");
  type("2023");  // only the edition's year
  type("2022");
  type("2");
  type("13");  // no such month
  type("12");
  type("3");
  backend_.probe([this] {
    EXPECT_EQ(vars().text("MMEMTRIM"), "2T");
    EXPECT_EQ(vars().text("MMEMMES"), "12");
    EXPECT_EQ(vars().text("MMEMSOCI"), "3P");
    EXPECT_EQ(stored_settings().text("MMEMTRIM"), "1T");  // stored only when accepted
  });
  press(kEnter);
  run_option("4");

  const rt::Variables stored = stored_settings();
  for (const auto& [name, value] : {std::pair{"MMEMEJER", "22"}, {"MMEMTRIM", "2T"}, {"MMEMMES", "12"},
                                    {"MMEMSOCI", "3P"}})
    EXPECT_EQ(stored.text(name), value) << name;
  for (const char* working : {"MEJER", "MTRIM", "MMES", "MSOCI"}) EXPECT_FALSE(vars().exists(working)) << working;
}

TEST_F(SettingsScreens, ASavedPeriodKeepsWhatAnotherWorkstationChangedMeanwhile) {
  // Another workstation switched the sound off after this one started.
  rt::Variables other = stored_settings();
  other.set("MMEMAVISO", "");
  std::string error;
  ASSERT_TRUE(rt::save_memfile(office_.folder() / "LIQMEMOR.MEM", other, "MMEM", error)) << error;

  type("+");
  press(kEnter);
  type("3");
  press(kEnter);
  press(kEnter);
  press(kEnter);  // accepted
  run_option("4");

  const rt::Variables stored = stored_settings();
  EXPECT_EQ(stored.text("MMEMTRIM"), "3T");
  EXPECT_EQ(stored.text("MMEMAVISO"), "");
}

// A refused value says on the message row what the field takes; Esc, in a field or at the
// question, leaves the screen with every setting as it was, in memory and in the file, even
// after a revision that had already applied a change.
TEST_F(SettingsScreens, ARefusedValueSaysWhyAndEscLeavesEverythingAsItWas) {
  const struct {
    const char* option;
    std::string keys;  // after "+" at the question, up to a refused value; "\r" is Enter
    const char* said;  // on the message row then
  } cases[] = {
      {"4", "2023", "Sólo se admite 2022"},
      {"4", "\r3\r\r+\r\r13", "Sólo se admite de 1 a 12"},  // after a revision to the third quarter
      {"3", "\r70", "Sólo se admite 72 ó 66"},
      {"3", "\r660", "Sólo se admite + ó -"},
      {"3", "\r72+++9", "Sólo se admite de 1 a 4"},
      {"3", "\r72++-1-+\r70", "Sólo se admite 72 ó 66"},  // after a revision to no colours
  };
  for (const auto& c : cases) {
    const rt::Variables before = vars();
    const std::string file_before = testing_support::file_bytes(office_.folder() / "LIQMEMOR.MEM");
    type("+");
    for (char k : c.keys) k == '\r' ? press(kEnter) : type(std::string(1, k));
    std::string said;
    backend_.probe([&] { said = row(23); });
    press(rt::key::kEsc);
    run_option(c.option);
    EXPECT_NE(said.find(c.said), std::string::npos) << c.keys << ": " << said;
    EXPECT_NE(said.find("VALOR NO ADMITIDO"), std::string::npos) << said;
    for (const std::string& name : before.names_with_prefix("MMEM"))
      EXPECT_EQ(vars().get(name), before.get(name)) << c.keys << ": " << name;
    EXPECT_EQ(testing_support::file_bytes(office_.folder() / "LIQMEMOR.MEM"), file_before) << c.keys;
  }
  // Esc at the question leaves as well.
  press(rt::key::kEsc);
  run_option("4");
  EXPECT_EQ(vars().text("MMEMTRIM"), "1T");
}

}  // namespace
}  // namespace taxelia::testing
