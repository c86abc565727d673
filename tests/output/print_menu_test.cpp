// The print menu on an office folder: a plain-paper batch of finished 123 declarations from the
// range prompt to the marking, with monthly filers taken in the second pass, reserved
// declarants left out and the batch released; the refusals of the range and of option 1; and
// option 8 ending the program for the launcher.
#include "output/print_menu.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "declarants/entry_cycle.h"
#include "models/vat/vat.h"
#include "runtime/keys/keys.h"
#include "runtime/printer/printer.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/system/exit.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "shell/picker_fixture.h"
#include "support/file_bytes.h"
#include "support/declaration_records.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::file_bytes;
using rt::testing::Child;

class PrintMenuTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    vars().set("MMEMDOS", "+");
    rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });
  }
  void TearDown() override {
    rt::printer().set_resolver([](std::string_view name) { return fs::path(name); });
    PickerTest::TearDown();
  }
  // A declarant filing 123 (quarterly "E" or monthly "F") with a declaration in the given state.
  static void declarant_with_123(int number, const std::string& letter, const std::string& state,
                                 const std::string& mark = "  ") {
    add_declarant(number, "DECLARANTE " + std::to_string(number), mark);
    rt::Table& declarants = table("EMPRESAS");
    declarants.seek(rt::Value(number));
    declarants.lock_record();
    declarants.put("RETENCION", letter);
    declarants.unlock();
    rt::Table& t = table("RETEN");
    ASSERT_TRUE(t.append_blank());
    t.put("PERIODO", letter == "F" ? "2201" : "221T");
    t.put("MODELO", "123");
    t.put("EMPRESA", number);
    t.put("TRADINBAS", 1000);
    t.put("TRADINRET", 190);
    t.put("ESTADO", state);
    t.unlock();
  }
  static std::string state_of(int number) {
    rt::Table& t = table("RETEN");
    for (t.go_top(); !t.eof(); t.skip(1))
      if (t.get("EMPRESA").number() == number) return t.get("ESTADO").text();
    return "(none)";
  }
};

TEST_F(PrintMenuTest, PlainPaperBatchIsPreparedMarkedAndReleased) {
  declarant_with_123(1, "E", "- ");
  declarant_with_123(4, "F", "- ");        // monthly: its January declaration
  declarant_with_123(6, "E", "- ", "R ");  // being entered on another workstation
  declarant_with_123(8, "E", "  ");        // unfinished
  declarant_with_123(9, "E", "- ");
  keys("7123||");  // plain paper, model 123, every declarant
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 33), "Declaraciones entre límites =   3"); });
  keys("|+");  // all three, with the office copy
  keys("|");   // continue
  backend_.probe([] {
    EXPECT_EQ(cells(23, 4, 73), "¿ MARCAR COMO IMPRESAS LAS DECLARACIONES PROCESADAS ? [ ] [+] Sí / [-] No");
  });
  keys("+--");  // marked; leaves the model picker and the menu
  LIQIMPRE();

  std::string expected;
  for (const char* line : {"if exist 123221T.001 call papelliq 123 221T 001 S",
                           "if exist 1232201.004 call papelliq 123 2201 004 S",
                           "if exist 123221T.009 call papelliq 123 221T 009 S"})
    expected += rt::padr(line, 80) + "\r\n";
  EXPECT_EQ(file_bytes(office_.folder() / "PAPEL123.BAT"), expected + "\x1A");
  EXPECT_TRUE(file_bytes(office_.folder() / "1232201.004").starts_with("12301 <AUX>"));
  for (int number : {1, 4, 9}) EXPECT_EQ(state_of(number), "+ ") << number;
  EXPECT_EQ(state_of(6), "- ");
  EXPECT_EQ(state_of(8), "  ");
  for (int number : {1, 4, 8, 9}) EXPECT_EQ(mark_of(number), "  ") << number;
  EXPECT_EQ(mark_of(6), "R ");
  EXPECT_EQ(areas().table(10), nullptr);
}

// The messages of a batch reach the terminal while it runs, not only at the next question.
TEST_F(PrintMenuTest, ABatchShowsItsProgressAsItGoes) {
  for (int number = 1; number <= 40; ++number) declarant_with_123(number, "E", "- ");
  std::vector<std::string> shown;
  backend_.on_present([&](const rt::Screen& screen) { shown.push_back(rt::to_utf8(screen.row_text(23))); });
  rt::console().set_progress_interval(std::chrono::milliseconds(0));
  keys("7123||");
  keys("|+|");  // all, with the office copy; continue
  keys("---");  // not marked; leaves the model picker and the menu
  LIQIMPRE();
  rt::console().set_progress_interval(std::chrono::milliseconds(50));
  const auto was_shown = [&](const std::string& text) {
    return std::any_of(shown.begin(), shown.end(), [&](const std::string& row) { return row.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(was_shown("Contando Cantidad entre límites . . ."));
  EXPECT_TRUE(was_shown("GRABANDO DATOS EN FICHERO PUENTE -> 123221T.020"));
}

// The internet batch of the 303 takes each declarant's declaration under the period its entry
// opened it for: the quarter for letters with A or D ("BD" too), the month for B or C alone.
TEST_F(PrintMenuTest, TheVatBatchFindsEachReturnUnderThePeriodItsEntryOpened) {
  const struct {
    int number;
    const char* letters;
    const char* period;
  } declarants[] = {{3, "BD", "221T"}, {4, "B", "2201"}, {7, "CD", "221T"}};
  for (const auto& d : declarants) {
    add_declarant(d.number, "DECLARANTE " + std::to_string(d.number));
    rt::Table& t = table("EMPRESAS");
    t.seek(rt::Value(d.number));
    t.lock_record();
    t.put("IVA", d.letters);
    t.unlock();
    vars().set("MIVA", d.letters);
    const std::string entered = declaration_303().period;
    EXPECT_EQ(entered, d.period) << d.letters;
    rt::Table& vat = table("IVA");
    ASSERT_TRUE(vat.append_blank());
    vat.put("PERIODO", entered);
    vat.put("MODELO", "303");
    vat.put("EMPRESA", d.number);
    vat.put("ESTADO", "- ");
    vat.unlock();
  }
  keys("6303||");  // internet files, model 303, every declarant
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 33), "Declaraciones entre límites =   3"); });
  keys("||");   // all three; earlier files kept
  keys("|+");   // continue; marked
  keys("--");
  LIQIMPRE();
  for (const auto& d : declarants)
    EXPECT_TRUE(fs::exists(office_.root() / "AEAT" / "303" / ("303" + std::string(d.period) + ".00" + std::to_string(d.number))))
        << d.letters;
  rt::Table& vat = table("IVA");
  for (vat.go_top(); !vat.eof(); vat.skip(1)) EXPECT_EQ(vat.get("ESTADO").text(), "+ ") << vat.get("EMPRESA").number();
}

TEST_F(PrintMenuTest, AMaximumBelowTheCountProducesTheFirstAndReleasesTheRest) {
  for (int number : {2, 3, 5}) declarant_with_123(number, "E", "- ");
  keys("6123||");  // internet files
  keys("2||");     // two of three; earlier files kept
  keys("|-");      // continue; not marked
  keys("--");
  LIQIMPRE();
  EXPECT_TRUE(fs::exists(office_.root() / "AEAT" / "123" / "123221T.002"));
  EXPECT_TRUE(fs::exists(office_.root() / "AEAT" / "123" / "123221T.003"));
  EXPECT_FALSE(fs::exists(office_.root() / "AEAT" / "123" / "123221T.005"));
  for (int number : {2, 3, 5}) {
    EXPECT_EQ(state_of(number), "- ") << number;
    EXPECT_EQ(mark_of(number), "  ") << number;
  }
}

// A declaration whose file cannot be written (here a folder stands under its name) is told with
// its declarant and passed over: the batch writes the others, lists and marks only them, and
// says how many were written and how many not.
TEST_F(PrintMenuTest, ADeclarationWhoseFileCannotBeWrittenIsToldAndPassedOver) {
  for (int number : {1, 4, 9}) declarant_with_123(number, "E", "- ");
  fs::create_directory(office_.folder() / "123221T.004");
  keys("7123||");
  keys("|+|");  // all three, with the office copy; continue
  backend_.probe([] { EXPECT_NE(cells(23, 1, 78).find("EMPRESA 004 NO GRABADA: "), std::string::npos) << cells(23, 1, 78); });
  keys("x");
  backend_.probe([] {
    EXPECT_EQ(cells(20, 2, 48), "Declaraciones grabadas =   2 ; no grabadas =   1");
    EXPECT_EQ(cells(23, 4, 53), "¿ MARCAR COMO IMPRESAS LAS DECLARACIONES PROCESADAS ?");
  });
  keys("+--");
  LIQIMPRE();
  std::string expected;
  for (const char* line : {"if exist 123221T.001 call papelliq 123 221T 001 S",
                           "if exist 123221T.009 call papelliq 123 221T 009 S"})
    expected += rt::padr(line, 80) + "\r\n";
  EXPECT_EQ(file_bytes(office_.folder() / "PAPEL123.BAT"), expected + "\x1A");
  EXPECT_TRUE(fs::is_directory(office_.folder() / "123221T.004"));
  for (int number : {1, 9}) EXPECT_EQ(state_of(number), "+ ") << number;
  EXPECT_EQ(state_of(4), "- ");
  for (int number : {1, 4, 9}) EXPECT_EQ(mark_of(number), "  ") << number;
}

// The last 303 of a declarant exempt from the 390 is refused without its annual summary; the
// internet batch goes on with the declarants after it and marks only the returns it wrote.
TEST_F(PrintMenuTest, ARefusedReturnDoesNotEndTheBatchNorGetMarked) {
  vars().set("MMEMTRIM", "4T");
  for (const auto& [number, letters] : {std::pair{1, "A"}, std::pair{2, "AG"}, std::pair{3, "A"}}) {
    add_declarant(number, "DECLARANTE " + std::to_string(number));
    rt::Table& declarants = table("EMPRESAS");
    declarants.seek(rt::Value(number));
    declarants.lock_record();
    declarants.put("NIF", "B12345674");
    declarants.put("IVA", letters);
    declarants.unlock();
    add_declaration(table("IVA"), "224T", "303", number, {{"CUOIVA1", 100}, {"ESTADO", "- "}});
  }
  keys("6303||");
  keys("|+|");  // all three, the previous files deleted; continue
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 54), "EMPRESA 002 NO GRABADA: ¡ FALTA EL RESUMEN ANUAL 390 !"); });
  keys("x");
  backend_.probe([] { EXPECT_EQ(cells(20, 2, 48), "Declaraciones grabadas =   2 ; no grabadas =   1"); });
  keys("+--");
  LIQIMPRE();
  const fs::path folder = office_.root() / "AEAT" / "303";
  EXPECT_TRUE(fs::exists(folder / "303224T.001"));
  EXPECT_FALSE(fs::exists(folder / "303224T.002"));
  EXPECT_TRUE(fs::exists(folder / "303224T.003"));
  rt::Table list(rt::dos_path("INTER303.DBF"));
  std::vector<std::string> listed;
  for (list.go_top(); !list.eof(); list.skip(1)) listed.push_back(rt::alltrim(list.get("TEXTO").text()));
  EXPECT_EQ(listed, (std::vector<std::string>{"303224T.001", "303224T.003"}));
  rt::Table& declarations = table("IVA");
  for (declarations.go_top(); !declarations.eof(); declarations.skip(1))
    EXPECT_EQ(declarations.get("ESTADO").text(), declarations.get("EMPRESA").number() == 2 ? "- " : "+ ");
}

TEST_F(PrintMenuTest, RefusalsOfTheRangeAndOfOptionOne) {
  declarant_with_123(5, "E", "  ");
  keys("7123");
  keys("5|3|");  // a range the wrong way round
  backend_.probe([] { EXPECT_EQ(cells(12, 2, 22), "¡ LIMITES NO VALIDOS !"); });
  press(rt::key::kEsc);
  keys("-");
  keys("15|123");  // option 1 on the unfinished declaration
  backend_.probe([] { EXPECT_EQ(cells(23, 40, 27), " ¡ DECLARACION INACABADA ! "); });
  keys("x");
  keys("115");  // no 115 declaration
  backend_.probe([] { EXPECT_EQ(cells(23, 40, 29), " ¡ DECLARACION NO ACTIVADA ! "); });
  keys("x---");
  LIQIMPRE();
  EXPECT_EQ(mark_of(5), "  ");  // given back on leaving
}

// A declarant whose record another workstation is writing is waited for, named on the message
// row: taken when the other workstation lets it go, left out of the batch with Esc.
TEST_F(PrintMenuTest, TheCountingPassWaitsForADeclarantLockedElsewhereUntilEsc) {
  declarant_with_123(3, "E", "- ");
  for (const bool leave : {false, true}) {
    Child other([](Child& self) {
      become_other_workstation();
      rt::Table& declarants = table("EMPRESAS");
      declarants.seek(rt::Value(3));
      if (!declarants.lock_record()) return 1;
      self.signal();
      self.wait_signal();  // held until the counting pass is seen waiting
      declarants.unlock();
      self.signal();
      return 0;
    });
    ASSERT_TRUE(other.wait_signal());
    keys("7123||");
    backend_.probe([] {  // runs while the pass waits for the lock
      EXPECT_EQ(cells(23, 4, 71), "Empresa 003 en uso en otro puesto: esperando . . .  [Esc] Dejarla fuera");
    });
    keys("x");  // any other key leaves it waiting
    backend_.probe([&other, leave] {
      EXPECT_EQ(cells(23, 4, 7), "Empresa") << "still waiting";
      if (leave) return;
      other.signal();
      EXPECT_TRUE(other.wait_signal());
    });
    if (leave) {
      press(rt::key::kEsc);
      backend_.probe([] { EXPECT_EQ(cells(23, 4, 42), "¡ NO HAY PARA IMPRIMIR ENTRE LOS LIMITES !"); });
      keys("x");
    } else {
      keys("x");  // the wait ends when the lock is free
      backend_.probe([] { EXPECT_EQ(cells(23, 4, 33), "Declaraciones entre límites =   1"); });
      keys("0||");  // nothing to produce
    }
    keys("--");
    LIQIMPRE();
    if (leave) other.signal();
    EXPECT_EQ(other.finish(), 0);
    EXPECT_EQ(mark_of(3), "  ");
  }
}

TEST_F(PrintMenuTest, OptionEightEndsTheProgramForTheLauncher) {
  keys("8|");
  try {
    LIQIMPRE();
    FAIL() << "the program did not end";
  } catch (const rt::ProgramExit& exit) {
    EXPECT_EQ(exit.code, 2);
  }
  open_table_set();  // the office fixture closes what it opened
}

}  // namespace
}  // namespace taxelia::testing
