#include <gtest/gtest.h>

#include <string>

#include "runtime/keys/keys.h"
#include "runtime/table/table.h"
#include "support/file_bytes.h"
#include "support/scenario.h"
#include "support/scenario_tables.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kPgDn;

// From the main menu: declarant 5, a monthly filer of the intra-community operators' return
// (VAT letter F), adds its first operator, sees the summary by key, finishes the return of its
// month and has its internet file prepared at once.
TEST(IntraCommunityOperators, AMonthlyFilerFromTheDeclarationMenuToItsInternetFile) {
  Scenario s;
  s.press(kEnter).type("-+");  // a first start makes the edition's tables live
  ASSERT_EQ(s.run(), 0);
  add_record(s.folder(), "LIQEMPRE", [](rt::Table& t) {
    t.put("NUMERO", 5);
    t.put("NIF", "B12345674");
    t.put("NOMBRE", "TALLERES PEREZ SL");
    t.put("IVA", "AF");
    t.put("CARACTER", "  ");
  });
  s.press(kEnter).type("15").press(kEnter).type("8");
  s.then([] { EXPECT_EQ(Scenario::cells(3, 2, 76), "1.8.- OPERACIONES INTRACOMUNITARIAS (349 : DECLARACION )     PERIODO : 01/22"); });
  s.type("+").press(kEnter);  // a new operator, number 1
  s.type("GR");               // not a member-state code
  s.then([] { EXPECT_EQ(Scenario::cells(6, 10, 2), "GR"); });
  s.type("\b\bEL").type("094012345").press(kEnter).type("ATHENS SHIPPING").press(kEnter);
  s.type("1500.5").press(kEnter).press(kEnter).type("200").press(kEnter).press(kPgDn).press(kPgDn);
  s.then([] { EXPECT_EQ(Scenario::cells(23, 4, 12), "¿ CORRECTO ?"); });
  s.press(kEnter).type("-");  // saved; the list left
  s.then([] {
    EXPECT_EQ(Scenario::cells(8, 11, 61), "A) ADQUISICIONES  BIENES. .                  1       1,500.50");
    EXPECT_EQ(Scenario::cells(10, 11, 61), "E) ENTREGAS BIENES. . . . .                  1         200.00");
    EXPECT_EQ(Scenario::cells(13, 38, 34), "  1:  1 a 1       2       1,700.50");
  });
  s.type("-").type("+").type("P").press(kEnter).type("+");  // not shown; finished, prepared, marked
  s.type("-").type("-");
  EXPECT_EQ(s.run(), std::nullopt);

  const std::string file = testing_support::file_bytes(s.root() / "AEAT" / "349" / "3492201.005");
  ASSERT_EQ(file.size(), 3u * 502);
  EXPECT_EQ(file.substr(0, 58), "13492022B12345674TALLERES PEREZ SL" + std::string(23, ' ') + "T");
  EXPECT_EQ(file.substr(135, 50), "01000000002000000000170050000000000000000000000000");
  EXPECT_EQ(file.substr(502 + 75, 71), "EL094012345      ATHENS SHIPPING" + std::string(25, ' ') + "A0000000150050");

  rt::Table operators(s.folder() / "LIQOPERA.DBF");
  EXPECT_EQ(operators.get("PAIS").text(), "EL");
  EXPECT_EQ(operators.get("VENTAS").number(), 200);
  rt::Table declarations(s.folder() / "LIQIVA.DBF");
  EXPECT_EQ(declarations.get("PERIODO").text() + declarations.get("MODELO").text(), "2201349");
  EXPECT_EQ(declarations.get("ESTADO").text(), "+ ");
}

}  // namespace
}  // namespace taxelia::testing
