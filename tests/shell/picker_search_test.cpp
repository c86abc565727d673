/*
 * Tests the search window, F_LOCA. The search text and Enter are queued before F_LOCA is called.
 * Matches are listed by number, five to a page, with a "¿ CONTINUAR ?" prompt between pages. The
 * window stays on screen until close_search_window, which restores what lay under it.
 */
#include <vector>

#include "picker_fixture.h"
#include "runtime/keys/keys.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

class SearchWindow : public PickerTest {
 protected:
  // The number and name columns of a list row.
  static std::string listed(int r) { return cells(r, 37, 15); }
};

TEST_F(SearchWindow, EmptyTextListsEveryDeclarantFiveAPage) {
  // The declarants are appended out of order, yet the list comes out in number order.
  for (int n : {7, 3, 1, 6, 2, 5, 4}) add_declarant(n, "EMPRESA " + std::to_string(n));
  // Text is written under the list so that the test can check that closing the window restores it.
  rt::console().screen().write(15, 40, "FONDO");
  const std::string background = row(15);
  press(kEnter);
  backend_.probe([] {
    for (int n = 1; n <= 5; ++n)
      EXPECT_EQ(listed(14 + n), "   " + std::to_string(n) + "  EMPRESA " + std::to_string(n));
    EXPECT_EQ(cells(21, 43, 28), "¿ CONTINUAR ? [ ]  [-] Salir");
  });
  // Enter at "¿ CONTINUAR ?" shows the second page: 6 and 7, then blank rows up to 21.
  press(kEnter);
  F_LOCA("EMPRESAS");
  EXPECT_NE(row(9).find(" LOCALIZACION DE EMPRESAS "), std::string::npos);
  EXPECT_EQ(listed(15), "   6  EMPRESA 6");
  EXPECT_EQ(listed(16), "   7  EMPRESA 7");
  for (int r = 17; r <= 21; ++r) EXPECT_EQ(cells(r, 36, 43), std::string(43, ' ')) << r;
  close_search_window();
  EXPECT_EQ(row(15), background);
  EXPECT_EQ(window_depth(), 0u);
}

TEST_F(SearchWindow, NothingFoundAndEscape) {
  add_declarant(1, "GARCIA");
  type("ZZ");
  press(kEnter);
  F_LOCA("EMPRESAS");
  EXPECT_EQ(cells(15, 43, 19), "¡ NO HAY EMPRESAS !");
  close_search_window();

  // A binding the caller already has for Esc must still be there after Esc leaves the search.
  rt::hot_keys().bind(kEsc, [](std::string_view) {});  // the caller's own Esc
  press(kEsc);
  F_LOCA("EMPRESAS");
  EXPECT_EQ(window_depth(), 0u);
  EXPECT_TRUE(rt::hot_keys().bound(kEsc));
}

// The search over numbered records keeps only those of MNUMERO's declarant and drops its header,
// record 0. So "GAR" matches neither the "GARCIA CABECERA" header nor declarant 6's "GARCIA OTRO".
TEST_F(SearchWindow, NumberedRecordsOfTheDeclarantOnlyWithoutTheHeader) {
  open_in_area(4, "LIQPERCE", "PERCE");
  add_numbered("PERCE", 5, 0, "GARCIA CABECERA");
  add_numbered("PERCE", 5, 2, "GARCIA LOPEZ");
  add_numbered("PERCE", 5, 1, "ALONSO");
  add_numbered("PERCE", 6, 1, "GARCIA OTRO");
  add_numbered("PERCE", 5, 3, "GARCIA RUIZ");
  vars().set("MNUMERO", 5);
  areas().select("PERCE");
  struct Case {
    const char* text;
    std::vector<std::string> rows;
  } cases[] = {
      {"GAR", {"   2  GARCIA LOPEZ", "   3  GARCIA RUIZ"}},
      {"", {"   1  ALONSO", "   2  GARCIA LOPEZ", "   3  GARCIA RUIZ"}},
  };
  for (const Case& c : cases) {
    type(c.text);
    press(kEnter);
    F_LOCA("PERCEPTORES");
    int r = 15;
    for (const std::string& expected : c.rows) EXPECT_EQ(cells(r++, 37, expected.size()), expected) << c.text;
    // The row after the last match stays blank.
    EXPECT_EQ(cells(r, 36, 43), std::string(43, ' ')) << c.text;
    close_search_window();
  }
  F_CIERRA();
}

}  // namespace
}  // namespace taxelia::testing
