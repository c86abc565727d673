// The landlords' entry of model 180 run headless on an office folder: a new landlord through
// its screen, the accrual year checked against the fiscal year, deleting a landlord by blanking
// its name, and the summary's figures on screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "declarants/entry_cycle.h"
#include "models/annual/landlords.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "shell/model_catalogue.h"
#include "shell/picker_fixture.h"
#include "shell/table_set.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;

class LandlordsEntryTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
    vars().set("MMEMEJER", "22");
    vars().set("MMEMTRIM", "4T");
    open_borrowed(model_entry("180").borrows);
  }

  // The declarant's landlords by number (the header as 0) with their names, as another
  // workstation reads them.
  std::vector<std::string> landlords() const {
    rt::Table t(office_.folder() / "LIQARREN.DBF");
    std::vector<std::string> found;
    for (t.go_top(); !t.eof(); t.skip())
      if (t.number("NUMEMPRE") == kDeclarant)
        found.push_back(rt::rtrim(std::to_string(static_cast<int>(t.number("NUMERO"))) + " " + t.get("NOMBRE").text()));
    return found;
  }
  std::string declaration_state() const {
    rt::Table t(office_.folder() / "LIQRETEN.DBF");
    for (t.go_top(); !t.eof(); t.skip())
      if (t.get("MODELO").text() == "180" && t.number("EMPRESA") == kDeclarant)
        return t.get("PERIODO").text() + t.get("ESTADO").text();
    return "none";
  }
};

TEST_F(LandlordsEntryTest, ANewLandlordIsWrittenAndSummedUpByModality) {
  keys("+|");
  press(rt::key::kPgDn);  // refused while the landlord has no tax identifier
  backend_.probe([] { EXPECT_EQ(rt::getlist().current_var(), "MPERCENIF"); });
  keys("1234567L|");  // completed with a zero
  keys("ANA|");
  keys("|");  // no representative
  keys("CL" "MAYOR|" "1|" "28001" "MADRID|");
  keys("1000|19|190|2022");  // the fiscal year itself is refused...
  backend_.probe([] { EXPECT_EQ(rt::getlist().current_var(), "MEJERCDIN"); });
  keys("2021");  // ...an earlier one taken
  keys("500|19|95|0|");
  keys("|||||||||||");  // the premises left as they are
  keys("|");            // accepted at "¿ CORRECTO ?"
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 14), "¿ ARRENDADOR ?"); });
  keys("-");
  backend_.probe([] {
    const auto figures = [](int row, const char* lines, const char* rent, const char* withheld) {
      EXPECT_EQ(cells(row, 38, 5), lines);
      EXPECT_EQ(cells(row, 45, 13), rent);
      EXPECT_EQ(cells(row, 59, 13), withheld);
    };
    figures(8, "    1", "     1,000.00", "       190.00");
    figures(9, "    1", "       500.00", "        95.00");
    figures(11, "    2", "     1,500.00", "       285.00");
    EXPECT_EQ(cells(11, 24, 3), "  1");
  });
  keys("|-");  // no replaced return, no listing
  keys("-");   // left unfinished
  EXPECT_EQ(run_declaration(declaration_180()), EntryResult::Saved);

  EXPECT_EQ(landlords(), (std::vector<std::string>{"1 ANA", "0"}));
  rt::Table t(office_.folder() / "LIQARREN.DBF");
  for (t.go_top(); t.number("NUMERO") != 1; t.skip()) {
  }
  EXPECT_EQ(t.get("NIF").text(), "01234567L");
  EXPECT_EQ(t.number("EJERCDIN"), 2021);
  EXPECT_EQ(t.get("MUNICCOD").text(), "00000");
  EXPECT_EQ(declaration_state(), "224T  ");
}

// Blanking the name of a recorded landlord asks before it deletes; the header stays, and a
// declarant left without landlords is not summed up.
TEST_F(LandlordsEntryTest, BlankingTheNameDeletesTheLandlordOnceConfirmed) {
  for (const auto& [number, name] : {std::pair{0, std::string("1809876543210")}, {1, "UNO"}, {2, "DOS"}}) {
    add_numbered("ARREN", kDeclarant, number, name);
    rt::Table& t = table("ARREN");
    t.lock_record();
    t.put("NIF", number == 0 ? "" : "12345678Z");
    t.unlock();
  }
  const auto blank_name_of = [this](const char* number, const char* answer) {
    keys(number);
    keys("|+");  // shown, then revised
    keys("|");   // past the tax identifier
    for (int i = 0; i < 3; ++i) press(rt::key::kDel);
    keys("|");
    backend_.probe([] { EXPECT_EQ(cells(23, 4, 10), "¿ BORRAR ?"); });
    keys(answer);
  };
  blank_name_of("2", "-");  // kept: the name must be typed again, or the screen left
  press(rt::key::kEsc);
  blank_name_of("1", "+");
  keys("|");  // past the representative
  press(rt::key::kPgDn);
  press(rt::key::kPgDn);
  press(rt::key::kPgDn);
  press(rt::key::kPgDn);
  keys("|");  // accepted: deleted
  keys("-");
  keys("|-");  // the summary of the one left
  keys("-");
  EXPECT_EQ(run_declaration(declaration_180()), EntryResult::Saved);
  EXPECT_EQ(landlords(), (std::vector<std::string>{"0 1809876543210", "2 DOS"}));
}

}  // namespace
}  // namespace taxelia::testing
