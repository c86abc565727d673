// The declaration menu: the returns each choice runs by the declarant's obligation letters, the
// entry routines connected to it, and leaving it.
#include "declarants/declaration_menu.h"

#include <gtest/gtest.h>


#include "app/model_families.h"
#include "declarants/declaration_menu_models.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "shell/picker_fixture.h"
#include "shell/table_set.h"

namespace taxelia {

// Printed by failing expectations.
void PrintTo(const ModelRun& run, std::ostream* out) { *out << run.model << "(" << run.letter << ")"; }

namespace testing {
namespace {

// Each case gives a menu choice, the declarant's letters, whether it is the year's end, and the
// runs expected in order. For example, withholding letters "AC" at the year's end give 111 with
// 'A', 115 with 'C', then 190 and 180 with no letter; the letter "E" alone gives only 123, with no
// summaries.
TEST(DeclarationMenuModels, EachChoiceRunsTheModelsOfTheDeclarantsLetters) {
  const struct {
    const char* name;
    char choice;
    ObligationLetters letters;
    bool year_end;
    std::vector<ModelRun> runs;
  } cases[] = {
      {"withholdings in the third quarter", '3', {.retencion = "AC"}, false, {{"111", 'A'}, {"115", 'C'}}},
      {"withholdings at the year's end add 190 then 180", '3', {.retencion = "AC"}, true,
       {{"111", 'A'}, {"115", 'C'}, {"190"}, {"180"}}},
      {"monthly filers", '3', {.retencion = "BDF"}, true, {{"111", 'B'}, {"115", 'D'}, {"123", 'F'}, {"190"}, {"180"}}},
      {"123 alone has no annual summary", '3', {.retencion = "E"}, true, {{"123", 'E'}}},
      {"instalments", '4', {.fracciona = "AB"}, false, {{"130"}, {"131"}}},
      {"VAT exemption marks only", '5', {.iva = "GH"}, false, {}},
      {"VAT exemption marks only at the year's end", '5', {.iva = "GH"}, true, {{"390"}}},
      {"simplified-regime VAT at the year's end", '5', {.iva = "DG"}, true, {{"303"}, {"390"}}},
      {"no VAT letters", '5', {}, true, {}},
      {"company tax", '6', {.sociedad = "A"}, false, {{"202"}}},
      {"third parties", '7', {}, false, {{"347"}}},
      {"intra-community operators", '8', {}, false, {{"349"}}},
  };
  // Comparing whole vectors checks the order of the runs as well as their contents, and the case
  // name labels any failure.
  for (const auto& c : cases) EXPECT_EQ(models_to_run(c.choice, c.letters, c.year_end), c.runs) << c.name;
}

// What the connected entry routines saw: the model and the letter in MMODEL.
std::vector<std::string>& calls() {
  // The function-local static outlives every test, so SetUp must clear it or earlier calls would
  // leak into the next expectation.
  static std::vector<std::string> seen;
  return seen;
}
void record(const char* model) {
  const auto& v = rt::globals();
  // The letter is appended only when MMODEL is not blank. For example, "111:A" for a letter run,
  // or a bare "390" when MMODEL is empty.
  calls().push_back(std::string(model) + (rt::is_blank(v.text("MMODEL")) ? "" : ":" + v.text("MMODEL")));
}

class DeclarationMenuTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    calls().clear();
    add_declarant(5, "DECLARANTE CINCO", "R ");
    auto& v = vars();
    v.set("MNUMERO", 5);
    v.set("MNOMBRE", rt::padr("DECLARANTE CINCO", 35));
    v.set("MREGISLIS", static_cast<double>(table("EMPRESAS").recno()));
    // "AC" withholdings, with MMEMTRIM "4T" standing for the year's end, drive the withholdings
    // test. "GH" VAT marks give only the 390.
    v.set("MRETENCION", "AC");
    v.set("MFRACCIONA", "A");
    v.set("MIVA", "GH");
    v.set("MSOCIEDAD", "");
    v.set("MMEMTRIM", "4T");
    v.set("MMEMDOS", "+");
    // The catalogue's entries with entry routines that only say they ran.
    std::vector<ModelEntry> entries = catalogue().entries();
    for (ModelEntry& model : entries) {
      // Every other model loses its routine, so choosing it takes the not-yet-available path.
      model.entry = nullptr;
      if (model.code == "111") model.entry = [] { record("111"); };
      if (model.code == "115") model.entry = [] { record("115"); };
      if (model.code == "190") model.entry = [] { record("190"); };
      if (model.code == "180") model.entry = [] { record("180"); };
      if (model.code == "390")
        model.entry = [] {
          record("390");
          // Opening LIQ390 in area 6 lets the test check that the menu hands area 6 back
          // afterwards.
          open_in_area(6, "LIQ390", "LIQ390");
        };
    }
    // Clearing before adding keeps each code in the catalogue exactly once.
    catalogue().clear();
    catalogue().add(entries);
  }
  void TearDown() override {
    // Re-registering restores the real entry routines that SetUp replaced.
    register_models();
    PickerTest::TearDown();
  }
};

TEST_F(DeclarationMenuTest, WithholdingsRunEachLetterThenTheAnnualSummariesAndLeavingReleases) {
  backend_.probe([] {
    EXPECT_EQ(cells(1, 4, 30), "Empresa    :   5 DECLARANTE CI");
    EXPECT_EQ(cells(3, 25, 28), " 1.- PREPARAR DECLARACIONES ");
    EXPECT_EQ(cells(5, 17, 21), "[1] Datos de Carátula");
    EXPECT_EQ(cells(21, 17, 26), "[9] Visualizar Errores PDF");
  });
  type("3-");
  LIQENTRA();
  // The summaries still see MMODEL as 'C', the last letter run, because nothing clears it between
  // runs.
  EXPECT_EQ(calls(), (std::vector<std::string>{"111:A", "115:C", "190:C", "180:C"}));
  // A blank mark means the declarant was released when the menu was left.
  EXPECT_EQ(mark_of(5), "  ");
  EXPECT_EQ(vars().text("MELIMINA"), "-");
}

TEST_F(DeclarationMenuTest, AModelNotConnectedSaysSoAndTheMenuComesBack) {
  // With 130's routine set to null, choice 4 shows the message instead of running anything.
  type("4");  // the 130 has no entry routine yet
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 34), "Esta opción aún no está disponible"); });
  press(rt::key::kEnter);
  backend_.probe([] { EXPECT_EQ(cells(3, 25, 28), " 1.- PREPARAR DECLARACIONES "); });
  type("-");
  LIQENTRA();
  EXPECT_TRUE(calls().empty());
}

TEST_F(DeclarationMenuTest, TheAnnualVatSummaryGivesAreaSixBack) {
  type("5-");
  LIQENTRA();
  EXPECT_EQ(calls(), std::vector<std::string>{"390"});
  EXPECT_EQ(areas().alias(6), "SOCIE");
}

TEST_F(DeclarationMenuTest, CoverDataAndRegimeRunUnderTheirCaptions) {
  const struct {
    const char* choice;
    const char* caption;
  } cases[] = {{"1", " 1.1.- DATOS DE CARATULA "}, {"2", " 1.2.- DETERMINAR REGIMEN "}};
  for (const auto& c : cases) {
    type(c.choice);
    backend_.probe([&] { EXPECT_NE(row(3).find(c.caption), std::string::npos) << row(3); });
    // Enter accepts the screen as shown, and "-" then leaves the menu, so each case starts from a
    // fresh LIQENTRA.
    press(rt::key::kEnter);  // the screen accepted as shown
    type("-");
    LIQENTRA();
  }
}

TEST_F(DeclarationMenuTest, ANewDeclarantLeftUncreatedEndsTheMenuAtOnce) {
  // Number 999 is not in the table, so Esc at its creation leaves MNUMERO at 0 and shows no
  // message.
  vars().set("MNUMERO", 999);
  press(rt::key::kEsc);
  LIQENTRA();
  EXPECT_EQ(vars().number("MNUMERO"), 0);
  EXPECT_EQ(vars().text("MMENSAJE"), "");
}

}  // namespace
}  // namespace testing
}  // namespace taxelia
