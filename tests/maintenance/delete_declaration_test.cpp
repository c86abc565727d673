// Deleting a declaration: the declaration of the chosen model in the period the declarant
// files it goes, nothing else; every way out gives the declarant and the table set back.
#include <gtest/gtest.h>

#include <string>

#include "maintenance_fixture.h"
#include "runtime/keys/keys.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

constexpr int kOther = 99;  // another declarant with the same declarations

class DeleteDeclaration : public MaintenanceTest {
 protected:
  // The declarant's number typed at the picker.
  void pick(int number) {
    type(std::to_string(number));
    press(kEnter);
  }

  // After the operation: the declarant free again and the table set in its areas.
  void expect_everything_given_back(int number) {
    EXPECT_EQ(mark_of(number), "  ");
    EXPECT_EQ(areas().alias(4), "FRACC");
    EXPECT_EQ(areas().alias(6), "SOCIE");
    EXPECT_EQ(areas().selected(), 2);
    EXPECT_EQ(vars().text("MMENSAJE"), "");
  }
};

TEST_F(DeleteDeclaration, DeletesTheDeclarationOfThePeriodTheDeclarantFilesIn) {
  struct Case {
    const char* model;
    const char* retencion;
    const char* iva;
    const char* quarter;
    const char* month;
    const char* alias;    // the model's declaration table
    const char* deleted;  // the period of the declaration that goes
    const char* kept;     // the other period of the model, which stays
    const char* shown;    // the period shown on row 5
  } cases[] = {
      {"111", "A", "A", "1T", "01", "RETEN", "221T", "2201", "1T/22"},
      {"111", "B", "A", "1T", "01", "RETEN", "2201", "221T", "01/22"},
      {"115", "D", "A", "2T", "05", "RETEN", "2205", "222T", "05/22"},
      {"123", "F", "A", "1T", "02", "RETEN", "2202", "221T", "02/22"},
      {"303", "A", "C", "3T", "08", "IVA", "2208", "223T", "08/22"},
      {"349", "A", "F", "1T", "03", "IVA", "2203", "221T", "03/22"},
      {"180", "C", "A", "4T", "12", "RETEN", "224T", "2212", "  /22"},
      {"347", "A", "A", "4T", "12", "IVA", "22  ", "224T", "  /22"},
  };
  int number = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model + std::string(" ") + c.retencion + c.iva);
    vars().set("MMEMTRIM", c.quarter);
    vars().set("MMEMMES", c.month);
    add_declarant(++number, "DECLARANTE");
    set_letters(number, c.retencion, c.iva);
    for (int declarant : {number, kOther}) add_declaration(c.alias, c.deleted, c.model, declarant);
    add_declaration(c.alias, c.kept, c.model, number);
    add_declaration(c.alias, c.deleted, "130", number);

    pick(number);
    type(c.model);
    backend_.probe([&c] {
      EXPECT_EQ(cells(3, 23, 32), " 4.2.- ELIMINAR UNA DECLARACION ");
      EXPECT_EQ(cells(10, 17, 40), "             del modelo que especifique.");
      EXPECT_EQ(cells(5, 73, 5), c.shown);
      EXPECT_EQ(cells(23, 4, 38), "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir ");
    });
    type("+");
    run_option("2");

    EXPECT_FALSE(has_declaration(c.alias, c.deleted, c.model, number));
    EXPECT_TRUE(has_declaration(c.alias, c.kept, c.model, number));
    EXPECT_TRUE(has_declaration(c.alias, c.deleted, "130", number));
    EXPECT_TRUE(has_declaration(c.alias, c.deleted, c.model, kOther));
    expect_everything_given_back(number);
  }
}

TEST_F(DeleteDeclaration, DeletingThe347KeepsTheThirdParties) {
  vars().set("MMEMTRIM", "4T");
  vars().set("MMEMMES", "12");
  add_declarant(5, "DECLARANTE");
  add_declaration("IVA", "22  ", "347", 5);
  open_in_area(6, "LIQTERCE", "TERCE");
  add_numbered("TERCE", 5, 1, "TERCERO UNO");
  F_CIERRA();

  pick(5);
  type("347+");
  run_option("2");

  EXPECT_FALSE(has_declaration("IVA", "22  ", "347", 5));
  open_in_area(6, "LIQTERCE", "TERCE");
  EXPECT_TRUE(table("TERCE").seek(rt::Value("  5   1")));
  F_CIERRA();
}

TEST_F(DeleteDeclaration, Model190AndMissingDeclarationsAreRefusedAndTheModelAskedAgain) {
  vars().set("MMEMTRIM", "4T");
  vars().set("MMEMMES", "12");
  add_declarant(5, "DECLARANTE");
  add_declaration("RETEN", "224T", "111", 5);
  add_declaration("RETEN", "224T", "115", 6);  // another declarant's

  pick(5);
  for (const char* model : {"115", "190"}) {
    type(model);
    backend_.probe([] { EXPECT_EQ(cells(23, 40, 29), " ¡ DECLARACION NO ACTIVADA ! "); });
    press(kEnter);
  }
  backend_.probe([] { EXPECT_NE(row(23).find("¿ MODELO ?"), std::string::npos); });
  type("-");
  run_option("2");

  EXPECT_TRUE(has_declaration("RETEN", "224T", "111", 5));
  EXPECT_TRUE(has_declaration("RETEN", "224T", "115", 6));
  expect_everything_given_back(5);  // 190 had borrowed areas 4 and 6
}

TEST_F(DeleteDeclaration, EveryWayOutDeletesNothing) {
  add_declarant(5, "DECLARANTE");
  add_declaration("RETEN", "221T", "111", 5);
  struct Case {
    const char* name;
    const char* keys;  // after the declarant's number
    bool picked;
  } cases[] = {
      {"leaving the picker", "-", false},
      {"asking for a new declarant", "+", false},
      {"leaving at the model", "5\r-", true},
      {"leaving at the question", "5\r111-", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    type(c.keys);
    run_option("2");
    EXPECT_TRUE(has_declaration("RETEN", "221T", "111", 5));
    expect_everything_given_back(5);
    if (!c.picked) {
      EXPECT_EQ(vars().number("MNUMERO"), 0);
    }
  }
}

}  // namespace
}  // namespace taxelia::testing
