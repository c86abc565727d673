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

void enters(Scenario& s, int n) {
  for (int i = 0; i < n; ++i) s.press(kEnter);
}

// From the main menu: declarant 5 keeps one supplier among its third parties, sees the summary
// by key, gives the receipt number of the return its 347 replaces, finishes it and files it at
// once as the internet file, marked printed.
TEST(ThirdPartiesReturn, FromTheDeclarationMenuThroughTheSummaryToTheFiledFile) {
  Scenario s;
  ASSERT_EQ(s.first_start(), 0);
  add_record(s.folder(), "LIQEMPRE", [](rt::Table& t) {
    t.put("NUMERO", 5);
    t.put("NIF", "B12345674");
    t.put("NOMBRE", "TALLERES PEREZ SL");
    t.put("TELEFONO", "960007919");
    t.put("JURIDICA", "+");
    t.put("REPRENOM", "PEREZ LOPEZ JUAN");
    t.put("CARACTER", "  ");
  });

  s.press(kEnter).type("15").press(kEnter).type("7");  // declarant 5, operations with third parties
  s.type("+").press(kEnter);                           // a new third party, number 1
  s.type("12345678Z").type("PROVEEDOR UNO SL").press(kEnter).press(kEnter).type("46");
  enters(s, 4);                                        // country, VAT number, flags
  s.type("1000").press(kEnter).type("234");
  enters(s, 6);                                        // quarters 3 and 4, the total, rent, cash VAT
  enters(s, 14 + 5 + 10);                              // sales, keys C to G, premises
  s.press(kEnter);                                     // accepted at "¿ CORRECTO ?"
  s.type("-");                                         // the list left: the summary
  s.then([] {
    EXPECT_EQ(rt::to_utf8(rt::console().screen().row_text(8).substr(52, 20)), "    1       1,234.00");
    EXPECT_NE(Scenario::row(23).find("Nº Justificante Anterior"), std::string::npos);
  });
  s.type("1234567890123").type("-");                   // the replaced return; no listing
  s.type("+").type("P").press(kEnter).type("+");       // finished, filed at once, marked printed
  s.type("-").type("-");
  EXPECT_EQ(s.run(), std::nullopt);

  const std::string bytes = testing_support::file_bytes(s.root() / "AEAT" / "347" / "3472022.005");
  ASSERT_EQ(bytes.size(), 2u * 502);
  EXPECT_EQ(bytes.substr(0, 17), "13472022B12345674");
  EXPECT_EQ(bytes.substr(57, 1), "T");
  EXPECT_EQ(bytes.substr(120, 40), " S1234567890123000000001 000000000123400");
  EXPECT_EQ(bytes.substr(502, 26), "23472022B1234567412345678Z");
  EXPECT_EQ(bytes.substr(502 + 81, 17), "A 000000000123400");
  rt::Table declarations(s.folder() / "LIQIVA.DBF");
  EXPECT_EQ(declarations.get("MODELO").text(), "347");
  EXPECT_EQ(declarations.get("ESTADO").text(), "+ ");
}

}  // namespace
}  // namespace taxelia::testing
