#include <gtest/gtest.h>

#include "runtime/keys/keys.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "support/scenario.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

// From the main menu: a new declarant created through the cover-data screen, its declaration
// menu left, and the declarant free again in the table.
TEST(PrepareDeclarations, NewDeclarantIsCreatedAndReleased) {
  Scenario s;
  s.press(kEnter).type("1").type("+");
  for (int i = 0; i < 3; ++i) s.press(kEnter);  // delegation, administration, its code
  s.type("12345678Z").type("GARCIA PEREZ JUAN").press(kEnter);
  for (int i = 0; i < 13; ++i) s.press(kEnter);  // the rest of the identity and the address
  s.type(".").type(".");                          // no activities, no representatives
  for (int i = 0; i < 6; ++i) s.press(kEnter);   // representative's post and the account
  s.then([] { EXPECT_NE(Scenario::row(23).find("¿ CORRECTO ?"), std::string::npos); })
      .press(kEnter)
      .type("+")  // the next number
      .then([] {
        EXPECT_EQ(Scenario::cells(1, 4, 34), "Empresa    :   1 GARCIA PEREZ JUAN");
        EXPECT_NE(Scenario::row(5).find("[1] Datos de Carátula"), std::string::npos);
      })
      .type("-")   // leaves the declaration menu
      .type("-");  // and the declarant picker
  EXPECT_EQ(s.run(), std::nullopt);
  EXPECT_NE(Scenario::row(3).find(" MENU DE TAXELIA-22 "), std::string::npos);

  rt::Table declarants(s.folder() / "LIQEMPRE.DBF");
  ASSERT_EQ(declarants.reccount(), 1u);
  EXPECT_EQ(declarants.get("NUMERO").number(), 1);
  EXPECT_EQ(rt::rtrim(declarants.get("NIF").text()), "12345678Z");
  EXPECT_EQ(rt::rtrim(declarants.get("NOMBRE").text()), "GARCIA PEREZ JUAN");
  EXPECT_EQ(declarants.get("CARACTER").text(), "  ");  // released
}

}  // namespace
}  // namespace taxelia::testing
