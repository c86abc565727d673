// Every catalogued declaration walked headless, as an operator who shows each screen, revises it
// once going through every field with Enter, accepts it and leaves it unfinished; for every
// letter that calls for the model, on a new declaration and then on the stored one. A path that
// sets or reads a name nobody declared stops the walk, and nothing a declaration declared
// outlives it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "declarants/declaration_menu_models.h"
#include "declarants/entry_cycle.h"
#include "runtime/form/getlist.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/model_catalogue.h"
#include "shell/picker_fixture.h"
#include "shell/table_set.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;

class DeclarationNamesTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
    vars().set("MMEMTRIM", "4T");
    vars().set("MMEMMES", "12");
  }
  void TearDown() override {
    stopped_ = true;
    (void)backend_.read_key(0);  // the walker's last question, left unasked
    PickerTest::TearDown();
  }

  // The declarant's letters: only `letter` in the model's letter field.
  void give_letters(LetterField field, char letter) {
    for (const auto& [f, var] : {std::pair{LetterField::Retencion, "MRETENCION"},
                                  {LetterField::Fracciona, "MFRACCIONA"},
                                  {LetterField::Iva, "MIVA"},
                                  {LetterField::Sociedad, "MSOCIEDAD"}})
      vars().set(var, f == field ? std::string(1, letter) : std::string());
  }

  // Answers the question being asked and waits for the next one.
  void walk() {
    stopped_ = false;
    revised_ = false;
    line_added_ = false;
    keys_ = 0;
    backend_.probe([this] { answer(); });
  }
  // "+" at the first "¿ CORRECTO ?" of a screen and blank at the next; the annual summary
  // accumulated; a list's picker adds one line, then is left; any other question of the message
  // row that offers "[-]" answered so; a required field still blank filled (a valid tax
  // identifier in a tax identifier's, a member-state code in a country's); Enter on every field.
  void answer() {
    if (stopped_) return;
    if (++keys_ > 3000) throw std::runtime_error("the walk goes round in circles at " + rt::getlist().current_var());
    const std::string var = rt::getlist().current_var();
    const std::string message = row(23);
    if (var == "MOPCION" && cells(23, 4, 12) == "¿ CORRECTO ?") {
      type(revised_ ? " " : "+");
      revised_ = !revised_;
    } else if (var == "MACUMULA") {
      type("+");
    } else if (message.find("(+) Alta") != std::string::npos) {
      type(line_added_ ? "-" : "+");
      line_added_ = true;
    } else if (rt::getlist().current_picture().size() == 1 && message.find("[-]") != std::string::npos) {
      type("-");
    } else if (cells(23, 4, 16) == "Dato obligatorio" && rt::is_blank(vars().text(var))) {
      type(var.find("NIF") != std::string::npos ? "12345678Z" : var.find("PAI") != std::string::npos ? "DE" : "X");
      press(rt::key::kEnter);
    } else {
      press(rt::key::kEnter);
    }
    backend_.probe([this] { answer(); });
  }

  bool stopped_ = true;
  bool revised_ = false;
  bool line_added_ = false;
  int keys_ = 0;
};

TEST_F(DeclarationNamesTest, EveryDeclarationWalksOnDeclaredNamesAndTakesThemAway) {
  int walked = 0;
  for (const ModelEntry& model : catalogue().entries()) {
    if (model.entry == nullptr) continue;
    const LetterField field = model.obligation.field;
    const std::string letters = model.obligation.letters.empty() ? " " : std::string(model.obligation.letters);
    for (char letter : letters) {
      for (const char* visit : {"new", "stored"}) {
        SCOPED_TRACE(std::string(model.code) + " letter " + letter + ", " + visit);
        give_letters(field, letter);
        const std::vector<std::string> before = vars().names_with_prefix("");
        walk();
        EXPECT_NO_THROW(run_entry_routine({std::string(model.code), model.passes_letter ? letter : ' '}));
        stopped_ = true;
        (void)backend_.read_key(0);
        EXPECT_EQ(vars().names_with_prefix(""), before);
        ++walked;
      }
    }
  }
  EXPECT_GT(walked, 10);
}

// A list on the third parties' table: its line copies and its receipt number go with it too.
TEST_F(DeclarationNamesTest, AListWalksOnDeclaredNamesAndTakesThemAway) {
  open_borrowed(model_entry("347").borrows);
  LineList list{.picker = {"TERCE", "TERCEROS", "¿  TERCERO  ? ", 25, 18, "MTERCENUM"},
                .screen = {.template_key = "34", .option = "1.7"},
                .summary_option = "1.7",
                .renamed = {{"NOMBRE", "MTERCENOM"}}};
  list.screen.groups = {{{5, 36, "MTERCENOM", std::string(35, '!')}}, {{8, 66, "MCOMPRAS", "99,999,999.99"}}};
  DeclarationEntry entry{.model = "347", .period = "22  ", .area = 5};
  entry.lines = std::move(list);
  const std::vector<std::string> before = vars().names_with_prefix("");
  walk();
  EXPECT_EQ(run_declaration(entry), EntryResult::Saved);
  stopped_ = true;
  (void)backend_.read_key(0);
  EXPECT_EQ(vars().names_with_prefix(""), before);
  EXPECT_EQ(areas().alias(6), "SOCIE");
  // The line the walk added, and the header of the summary.
  rt::Table third_parties(office_.folder() / "LIQTERCE.DBF");
  std::vector<double> numbers;
  for (third_parties.go_top(); !third_parties.eof(); third_parties.skip())
    if (third_parties.get("NUMEMPRE").number() == kDeclarant) numbers.push_back(third_parties.get("NUMERO").number());
  EXPECT_EQ(numbers, (std::vector<double>{1, 0}));
}

TEST_F(DeclarationNamesTest, A130AfterA303ReadsNoneOfIts303Values) {
  give_letters(LetterField::Iva, 'A');
  backend_.probe([] {
    EXPECT_TRUE(vars().exists("MSUMDEV"));
    EXPECT_TRUE(vars().exists("MCOEFICEST"));
  });
  type("-");  // the 303 left at once
  run_entry_routine({"303", ' '});
  give_letters(LetterField::Fracciona, 'A');
  backend_.probe([] {
    EXPECT_TRUE(vars().exists("MINGRESOS"));
    EXPECT_FALSE(vars().exists("MSUMDEV"));
    EXPECT_FALSE(vars().exists("MCOEFICEST"));
  });
  type("-");
  run_entry_routine({"130", ' '});
  EXPECT_FALSE(vars().exists("MINGRESOS"));
}

}  // namespace
}  // namespace taxelia::testing
