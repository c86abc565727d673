// Every catalogued declaration walked headless, as an operator who shows each screen, revises it
// once going through every field with Enter, accepts it and leaves it unfinished; for every
// letter that calls for the model, on a new declaration and then on the stored one. A path that
// sets or reads a name nobody declared stops the walk, and nothing a declaration declared
// outlives it.
#include <gtest/gtest.h>

#include <stdexcept>

#include "declarants/declaration_menu_models.h"
#include "runtime/form/getlist.h"
#include "runtime/value/variables.h"
#include "shell/model_catalogue.h"
#include "shell/picker_fixture.h"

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
    keys_ = 0;
    backend_.probe([this] { answer(); });
  }
  void answer() {
    if (stopped_) return;
    if (++keys_ > 3000) throw std::runtime_error("the walk goes round in circles at " + rt::getlist().current_var());
    const std::string var = rt::getlist().current_var();
    if (var == "MOPCION" && cells(23, 4, 12) == "¿ CORRECTO ?") {
      type(revised_ ? " " : "+");
      revised_ = !revised_;
    } else if (var == "MACABAR") {
      type("-");
    } else if (var == "MACUMULA") {
      type("+");
    } else {
      press(rt::key::kEnter);
    }
    backend_.probe([this] { answer(); });
  }

  bool stopped_ = true;
  bool revised_ = false;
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
