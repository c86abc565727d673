#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "edition/settings_template.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/variables.h"
#include "support/scenario.h"
#include "support/scenario_tables.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

void add_declarant(const std::filesystem::path& folder, int number, const char* name, const char* iva) {
  add_record(folder, "LIQEMPRE", [&](rt::Table& t) {
    t.put("NUMERO", number);
    t.put("NOMBRE", name);
    t.put("IVA", iva);
  });
}

void add_303(const std::filesystem::path& folder, int declarant, const char* state) {
  add_record(folder, "LIQIVA", [&](rt::Table& t) {
    t.put("PERIODO", "224T");
    t.put("MODELO", "303");
    t.put("EMPRESA", declarant);
    t.put("ESTADO", state);
  });
}

std::string file_text(const std::filesystem::path& file) {
  return rt::to_utf8(testing_support::file_bytes(file));
}

// From the main menu, in the fourth quarter, with a viewer command that cannot run on this
// system: the listing of every state of model 303 and the control panel by name, each shown
// in the program's own viewer; the table set is whole afterwards and no index by name is left
// in the office folder.
TEST(Listings, DeclarationsAndControlPanelAreShownInTheProgramsOwnViewer) {
  Scenario s;
  rt::Variables settings = settings_template();
  settings.set("MMEMTRIM", "4T");
  settings.set("MMEMMES", "12");
  settings.set("MMEMDIRWIN", rt::padr("C:\\WINDOWS\\NOTEPAD", 40));
  std::string error;
  ASSERT_TRUE(rt::save_memfile(s.folder() / "LIQMEMOR.MEM", settings, "MMEM", error)) << error;
  ASSERT_EQ(s.run(), std::nullopt);  // the first start takes the tables into use

  add_declarant(s.folder(), 4, "ZAPATA", "A");
  add_declarant(s.folder(), 9, "BENITEZ", "C");
  add_303(s.folder(), 9, "- ");
  add_303(s.folder(), 4, "+ ");

  s.press(kEnter).type("3").type("4").type("303").press(kEnter).press(kEnter).press(kEnter);
  s.then([] {
     EXPECT_EQ(Scenario::cells(3, 13, 36), " 3.4.- LISTADO TOTAL DE DECLARANTES ");
     EXPECT_EQ(Scenario::cells(9, 15, 12), "  4   ZAPATA");
     EXPECT_EQ(Scenario::cells(10, 15, 13), "  9   BENITEZ");
     EXPECT_EQ(Scenario::cells(10, 59, 9), "PTE.IMPR.");
     EXPECT_EQ(Scenario::cells(11, 23, 30), "  2     DECLARACIONES LISTADAS");
   })
      .press(kEsc)
      .type("5")
      .press(kEnter)
      .press(kEnter)
      .type("+")
      .press(kEnter)
      .then([] {
        EXPECT_EQ(Scenario::cells(9, 6, 12), "  9   BENITE");
        EXPECT_EQ(Scenario::cells(9, 48, 28), "[303:       ] [390:       ] ");
        EXPECT_EQ(Scenario::cells(10, 6, 12), "  4   ZAPATA");
        EXPECT_EQ(Scenario::cells(12, 12, 43), "Previsión de Impresos  [303:  2] [390:  2] ");
      })
      .press(kEsc)
      .then([] { EXPECT_NE(Scenario::row(3).find(" 3.- LISTADOS INFORMATIVOS "), std::string::npos); })
      .type("-");
  EXPECT_EQ(s.run(), std::nullopt);  // back at the main menu
  EXPECT_NE(Scenario::row(3).find(" MENU DE TAXELIA-22 "), std::string::npos);

  const std::string date = rt::format_date(rt::globals().date("MFECHA"));
  const std::string listing = file_text(s.folder() / "LISMODEL.TXT");
  EXPECT_TRUE(listing.starts_with("\r\n     Fecha : " + date + "\r\n")) << listing;
  EXPECT_EQ(listing.find('\f'), std::string::npos);
  EXPECT_NE(file_text(s.folder() / "LISCONTR.TXT").find("MES : 12; TRIMESTRE : 4T; SOCIEDADES : 1P / 22"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(s.folder() / "LIQEMPNO.NDX"));
}

}  // namespace
}  // namespace taxelia::testing
