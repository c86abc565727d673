// The 347's list of third parties on its screens: a third party entered field by field, one
// deleted by blanking its name, the summary by key and the control listing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declarants/declaration_menu_models.h"
#include "listings/listing_fixture.h"
#include "runtime/keys/keys.h"
#include "runtime/form/getlist.h"
#include "runtime/table/table.h"
#include "shell/table_set.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

constexpr int kDeclarant = 5;

class Entry347Test : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
  }

  // A third party put straight into LIQTERCE, opened with its index as the 347 borrows it.
  static void add_third_party(int number, const std::string& name, const char* amount_field, double amount) {
    open_borrowed(model_entry("347").borrows);
    add_numbered("TERCE", kDeclarant, number, name);
    rt::Table& t = table("TERCE");
    t.lock_record();
    t.put("NIF", "SIN NIF");
    t.put(amount_field, amount);
    t.unlock();
  }
  // The declarant's third parties by number, read as another workstation would.
  std::vector<rt::Value> field_of_each(const char* field) const {
    rt::Table t(office_.folder() / "LIQTERCE.DBF");
    std::vector<std::pair<double, rt::Value>> found;
    for (t.go_top(); !t.eof(); t.skip())
      if (t.get("NUMEMPRE").number() == kDeclarant) found.emplace_back(t.get("NUMERO").number(), t.get(field));
    std::ranges::sort(found, {}, &std::pair<double, rt::Value>::first);
    std::vector<rt::Value> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
  }
  std::string declaration_state() const {
    rt::Table t(office_.folder() / "LIQIVA.DBF");
    for (t.go_top(); !t.eof(); t.skip())
      if (t.get("MODELO").text() == "347" && t.get("EMPRESA").number() == kDeclarant) {
        EXPECT_EQ(t.get("PERIODO").text(), "22  ");
        return t.get("ESTADO").text();
      }
    return "none";
  }
  void run() { run_entry_routine({"347", ' '}); }
};

TEST_F(Entry347Test, AForeignThirdPartyIsEnteredAndTheDeclarationLeftUnfinished) {
  keys("+|");  // the number offered
  keys("|");   // a tax identifier is needed
  press(rt::key::kPgDn);  // and the identity cannot be paged past
  backend_.probe([] {
    EXPECT_EQ(rt::getlist().current_var(), "MTERCENIF");
    EXPECT_EQ(cells(5, 19, 9), "         ");
  });
  keys("SIN NIF|CLIENTE EXTRANJERO||99");
  backend_.probe([] { EXPECT_EQ(cells(16, 4, 14), "BE : Bélgica  "); });  // the countries' window
  keys("DE123456789|+|");
  keys("100|200||50|");
  backend_.probe([] { EXPECT_EQ(cells(8, 66, 13), "       350.00"); });
  keys("|||");                    // total, rent paid, cash-criterion VAT
  keys("||||||||||");             // sales and real estate by quarter, with their totals
  keys("|30|2022|");              // rent received, cash, its year
  backend_.probe([] {  // any year before the edition's
    EXPECT_EQ(rt::getlist().current_var(), "MEFECEJER");
    EXPECT_EQ(cells(23, 4, 36), ". Sólo si C.Efectivo>0 ->De 0 a 2021");
  });
  press(rt::key::kHome);
  keys("2021");
  keys("|");                      // insurance
  keys("|||||");                  // keys C to G
  keys("||||||||||");             // the premises
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 12), "¿ CORRECTO ?"); });
  keys("|");
  backend_.probe([this] { EXPECT_EQ(declaration_state(), "  "); });
  keys("-");  // the list left: the summary
  backend_.probe([] {
    EXPECT_EQ(cells(3, 1, 14), " 1.7.- RESUMEN");
    EXPECT_EQ(cells(8, 52, 20), "    1         350.00");
    EXPECT_EQ(cells(9, 52, 20), "    1           0.00");  // cash alone declares under key B
    EXPECT_EQ(cells(16, 38, 34), "  1:  1 a 1       2         350.00");
  });
  keys("|-");  // no replaced return, no listing
  keys("-");   // not finished
  run();

  EXPECT_EQ(field_of_each("CODIGPOS"), (std::vector<rt::Value>{rt::Value("    "), rt::Value("99DE")}));
  EXPECT_EQ(field_of_each("NIFOPE").back().text(), "123456789      ");
  EXPECT_EQ(field_of_each("ISPOPE").back().text(), "+");
  EXPECT_EQ(field_of_each("COMPRAS").back().number(), 350);
  EXPECT_EQ(field_of_each("EFECEJER").back().number(), 2021);
  EXPECT_EQ(declaration_state(), "  ");
  EXPECT_EQ(areas().alias(6), "SOCIE");
}

TEST_F(Entry347Test, BlankingTheNameDeletesTheThirdPartyAfterAskingAndTheSummaryLeavesItOut) {
  add_third_party(0, "", "COMPRAS", 0);
  add_third_party(1, "ALFA", "COMPRAS", 10);
  add_third_party(2, "BETA", "PAGOS", 5);
  keys("2|+|");  // shown, revised; the tax identifier kept
  for (int i = 0; i < 4; ++i) press(rt::key::kDel);
  keys("|");
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 10), "¿ BORRAR ?"); });
  keys("-");  // not deleted: the name is still needed
  backend_.probe([] { EXPECT_EQ(rt::getlist().current_var(), "MTERCENOM"); });
  keys("|+");
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 12), "¿ CORRECTO ?"); });  // nothing more is read
  keys("|-");
  backend_.probe([] {
    EXPECT_EQ(cells(8, 52, 20), "    1          10.00");
    EXPECT_EQ(cells(10, 52, 20), std::string(20, ' '));  // key C is gone with BETA
  });
  keys("|+");  // the listing
  keys("+-");  // finished, left pending
  run();

  EXPECT_EQ(field_of_each("NOMBRE").size(), 2u);
  EXPECT_EQ(declaration_state(), "- ");
  EXPECT_EQ(viewed(), "VISUA347.TXT\n");
  const std::vector<std::string> listing = lines_of("VISUA347.TXT");
  for (const std::string& line : {at(11, "A) COMPRAS  . . . . . . . .                       1         10.00"),
                                  at(11, "S U M A S   T O T A L E S       1:  1 a 1         1         10.00"),
                                  at(55, "SUMAS HOJA   1/1") + at(15, "10.00")})
    EXPECT_NE(std::ranges::find(listing, line), listing.end()) << line << "\n" << read(office_.folder() / "VISUA347.TXT");
}

}  // namespace
}  // namespace taxelia::testing
