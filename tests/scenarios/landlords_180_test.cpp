#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "edition/settings_template.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "support/file_bytes.h"
#include "support/scenario.h"
#include "support/scenario_tables.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

// From the main menu in the fourth quarter: declarant 5, who withholds on the rent of its
// premises, skips its quarter's 115, records a landlord paid in money and in kind, sees the
// summary reconciled with its first-quarter 115, finishes it and writes the file for the
// agency's import program at once.
TEST(LandlordsSummary, FromTheDeclarationMenuThroughTheSummaryToTheImportFile) {
  Scenario s;
  rt::Variables settings = settings_template();
  settings.set("MMEMTRIM", "4T");
  settings.set("MMEMMES", "12");
  std::string error;
  ASSERT_TRUE(rt::save_memfile(s.folder() / "LIQMEMOR.MEM", settings, "MMEM", error)) << error;
  s.press(kEnter).type("-+");  // a first start makes the edition's tables live
  ASSERT_EQ(s.run(), 0);
  add_record(s.folder(), "LIQEMPRE", [](rt::Table& t) {
    t.put("NUMERO", 5);
    t.put("NIF", "B12345674");
    t.put("NOMBRE", "TALLERES PEREZ SL");
    t.put("RETENCION", "C");
    t.put("CARACTER", "  ");
  });
  add_record(s.folder(), "LIQRETEN", [](rt::Table& t) {
    t.put("PERIODO", "221T");
    t.put("MODELO", "115");
    t.put("EMPRESA", 5);
    t.put("TRADINBAS", 1500);
    t.put("TRADINRET", 285);
    t.put("ESTADO", "+ ");
  });

  s.press(kEnter).type("15").press(kEnter).type("3");
  s.press(kEnter);  // the quarter's 115 shown and left as it is
  s.then([] { EXPECT_EQ(Scenario::cells(23, 4, 14), "¿ ARRENDADOR ?"); });
  s.type("+").press(kEnter);
  s.type("12345678Z").type("MUÑOZ PEREZ ANA").press(kEnter).press(kEnter);
  s.type("CL").type("MAYOR").press(kEnter).type("1").press(kEnter).type("28001").type("MADRID").press(kEnter);
  s.type("1000").press(kEnter).type("19").press(kEnter).type("190").press(kEnter).press(kEnter);
  s.type("500").press(kEnter).type("19").press(kEnter).type("95").press(kEnter).press(kEnter);
  s.type("1").press(kEnter).type("28").press(kEnter);
  s.type("28002").type("ALCALÁ DE HENARES").press(kEnter).type("CL").press(kEnter).type("PEÑA").press(kEnter);
  for (int field = 0; field < 4; ++field) s.press(kEnter);
  s.press(kEnter);  // accepted
  s.type("-");      // to the summary
  s.then([] {
    EXPECT_EQ(Scenario::cells(11, 38, 34), "    2       1,500.00        285.00");
    EXPECT_EQ(Scenario::cells(13, 45, 27), "     1,500.00        285.00");  // the 115s agree
  });
  s.press(kEnter).type("-");  // no replaced return, no listing
  s.type("+").type("I");      // finished, and its file for the import program
  s.then([] { EXPECT_NE(Scenario::row(3).find("PREPARACION FICHERO BOE : MODELO 180"), std::string::npos); });
  s.press(kEnter).type("+");  // prepared, marked printed
  s.type("-").type("-");
  EXPECT_EQ(s.run(), std::nullopt);

  const std::string bytes = testing_support::file_bytes(s.root() / "TAXEL22" / "BOE180" / "1802022.005");
  ASSERT_EQ(bytes.size(), 3 * 502u);
  EXPECT_EQ(bytes.substr(0, 17), "11802022B12345674");
  EXPECT_EQ(bytes.substr(135, 40), "000000002 000000000150000000000000028500");
  EXPECT_EQ(bytes.substr(502 + 77, 1), "1");
  EXPECT_EQ(bytes.substr(2 * 502 + 77, 1), "2");  // the money line first
  EXPECT_EQ(bytes.substr(2 * 502 + 35, 15), "MU\xD1OZ PEREZ ANA");
  EXPECT_EQ(bytes.substr(2 * 502 + 285, 17), "ALCALA DE HENARES");
  rt::Table declarations(s.folder() / "LIQRETEN.DBF");
  declarations.go_bottom();
  EXPECT_EQ(declarations.get("MODELO").text(), "180");
  EXPECT_EQ(declarations.get("ESTADO").text(), "+ ");
}

}  // namespace
}  // namespace taxelia::testing
