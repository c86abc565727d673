// The life cycle of a declaration (look-up, display pass, editing pass, "¿ CORRECTO ?", save,
// "¿ ACABAR ?") run with a test-only model declared here, kept in LIQRETEN and shown on test
// screen templates added to LIQTEXTO.
#include "declarants/entry_cycle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "declarants/entry_cycle_routines.h"
#include "edition/table_registry.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/table/table_fixture.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "shell/menus.h"
#include "shell/picker_fixture.h"
#include "test_screens.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

constexpr int kDeclarant = 5;
const std::string kPeriod = "221T";
const std::string kModel = "999";  // the test model

class EntryCycleTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    add_screens({{"T1.txt", screen_file("PRUEBA UNO", "uno")}, {"T1-2.txt", screen_file("PRUEBA DOS", "dos")}});
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
  }

  // The test model's screen: a count and a base on row 6, the earlier return's number on row
  // 20 and the account on row 21. Its recompute shows the withholding, 19 % of the base.
  EntryScreen screen(std::string key = "T1", Recompute after = Recompute::DisplayPass) {
    EntryScreen s{.template_key = std::move(key), .option = "1.3"};
    s.groups = {{{6, 35, "MTRADINSUJ", "9,999"}, {6, 47, "MTRADINBAS", "9,999,999.99"}},
                {{20, 34, "MNUMEROING", std::string(13, '#')}, {21, 25, "MBANCO", std::string(22, '#')}}};
    s.recompute = [this] {
      ++recomputes_;
      vars().set("MTRADINRET", rt::round_half_away(vars().number("MTRADINBAS") * 0.19, 2));
      rt::show_field(19, 65, "MTRADINRET", "9,999,999.99");
    };
    s.recompute_after = after;
    return s;
  }

  DeclarationEntry entry(Recompute after = Recompute::DisplayPass) {
    DeclarationEntry e{.model = kModel, .period = period_key(Period::Quarter), .area = 3};
    e.screens.push_back(screen("T1", after));
    return e;
  }

  // A declaration of the test model as an earlier visit left it.
  static std::uint32_t store_declaration(double base, const std::string& estado, const std::string& code = "") {
    rt::Table& t = table("RETEN");
    EXPECT_TRUE(t.append_blank());
    t.put("PERIODO", kPeriod);
    t.put("MODELO", kModel);
    t.put("EMPRESA", kDeclarant);
    t.put("TRADINSUJ", 1);
    t.put("TRADINBAS", base);
    t.put("ESTADO", estado);
    t.put("CODIGOELE", code);
    t.unlock();
    return t.recno();
  }

  std::filesystem::path file(const std::string& name) const { return office_.folder() / name; }

  // The live records of the test declaration, read as another workstation would.
  std::vector<std::uint32_t> declarations() const {
    rt::Table t(file("LIQRETEN.DBF"));
    std::vector<std::uint32_t> found;
    for (t.go_top(); !t.eof(); t.skip())
      if (t.get("PERIODO").text() == kPeriod && t.get("MODELO").text() == kModel &&
          t.get("EMPRESA").number() == kDeclarant)
        found.push_back(t.recno());
    return found;
  }
  rt::Value field(std::uint32_t recno, const std::string& name) const {
    rt::Table t(file("LIQRETEN.DBF"));
    t.go_to(recno);
    return t.get(name);
  }
  // Whether another workstation can lock the record now (nobody holds it).
  bool lockable(const std::string& table_file, std::uint32_t recno) const {
    rt::Table t(file(table_file));
    t.go_to(recno);
    return t.lock_record();
  }

  // "+" at "¿ CORRECTO ?", then the editing pass: count and base typed, the other fields kept.
  void revise(const std::string& count, const std::string& base) {
    type("+");
    type(count);
    press(kEnter);
    type(base);
    press(kEnter);
    press(kEnter);
    press(kEnter);
  }
  // Enter at "¿ CORRECTO ?", then "¿ ACABAR ?" answered ("-" at the presentation question).
  void accept_and_finish(const std::string& acabar) {
    press(kEnter);
    type(acabar);
    if (acabar == "+") type("-");
  }

  int recomputes_ = 0;
};

TEST_F(EntryCycleTest, TitleShowsTheTemplateAndNoTheTemplateAfterIt) {
  vars().set("MPERIODO", kPeriod);
  areas().select(3);
  EXPECT_TRUE(F_TITULO("T1", "1.3"));
  EXPECT_EQ(cells(3, 1, 18), " 1.3.- PRUEBA UNO ");
  EXPECT_EQ(cells(3, 63, 15), "PERIODO : 1T/22");
  EXPECT_EQ(cells(5, 1, 11), "uno fila 5 ");
  EXPECT_EQ(cells(21, 1, 12), "uno fila 21 ");
  EXPECT_EQ(areas().selected(), 3);

  EXPECT_TRUE(F_TITULO("NO", "1.3"));
  EXPECT_EQ(cells(3, 1, 18), " 1.3.- PRUEBA DOS ");
  EXPECT_EQ(cells(5, 1, 11), "dos fila 5 ");
  EXPECT_EQ(cells(21, 1, 12), "dos fila 21 ");
}

TEST_F(EntryCycleTest, AcceptingTheDisplayPassWritesNothingAndAsksNothing) {
  press(kEnter);
  EXPECT_EQ(run_declaration(entry()), EntryResult::Unchanged);
  EXPECT_EQ(vars().number("MREGIS"), 0);
  EXPECT_TRUE(declarations().empty());  // a new declaration is not created

  const auto stored = store_declaration(1000, "+ ");
  press(kEnter);
  EXPECT_EQ(run_declaration(entry()), EntryResult::Unchanged);
  EXPECT_EQ(vars().number("MREGIS"), stored);
  EXPECT_EQ(vars().text("MMODELO"), kModel);
  EXPECT_EQ(vars().text("MPERIODO"), kPeriod);
  EXPECT_EQ(cells(6, 47, 12), "    1,000.00");  // the stored values are shown
  EXPECT_EQ(cells(19, 65, 12), "      190.00");  // and the totals of the display pass
  EXPECT_EQ(field(stored, "ESTADO").text(), "+ ");  // "¿ ACABAR ?" was not asked
}

TEST_F(EntryCycleTest, ARevisedNewDeclarationIsAppendedWithItsKeyAndFinished) {
  revise("3", "1000");
  accept_and_finish("+");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Saved);

  const auto records = declarations();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(vars().number("MREGIS"), records[0]);
  EXPECT_EQ(field(records[0], "TRADINSUJ").number(), 3);
  EXPECT_EQ(field(records[0], "TRADINBAS").number(), 1000);
  EXPECT_EQ(field(records[0], "ESTADO").text(), "- ");
  EXPECT_EQ(field(records[0], "CODIGOELE").text(), std::string(16, ' '));
  EXPECT_TRUE(lockable("LIQRETEN.DBF", records[0]));  // released after "¿ ACABAR ?"
  EXPECT_TRUE(lockable("LIQEMPRE.DBF", static_cast<std::uint32_t>(vars().number("MREGISLIS"))));
}

TEST_F(EntryCycleTest, ARevisedDeclarationIsUpdatedInPlaceAndCanBeLeftUnfinished) {
  const auto stored = store_declaration(1000, "+ ", "CODIGO ANTERIOR");
  revise("4", "2000");
  accept_and_finish("-");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Saved);

  EXPECT_EQ(declarations(), std::vector<std::uint32_t>{stored});
  EXPECT_EQ(field(stored, "TRADINSUJ").number(), 4);
  EXPECT_EQ(field(stored, "TRADINBAS").number(), 2000);
  EXPECT_EQ(field(stored, "ESTADO").text(), "  ");
  // Not a complementary return: no electronic code is kept.
  EXPECT_EQ(field(stored, "CODIGOELE").text(), std::string(16, ' '));
}

TEST_F(EntryCycleTest, EscOrMinusLeavesWithoutSavingOrAsking) {
  const auto stored = store_declaration(1000, "+ ");
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"Esc while editing",
       [&] {
         type("+7");
         press(kEsc);
       }},
      {"\"-\" at the confirmation after editing",
       [&] {
         revise("7", "700");
         type("-");
       }},
  };
  for (const auto& [name, keys] : cases) {
    SCOPED_TRACE(name);
    keys();
    EXPECT_EQ(run_declaration(entry()), EntryResult::Left);
    EXPECT_EQ(vars().text("MOPCION"), "-");
    EXPECT_EQ(field(stored, "TRADINSUJ").number(), 1);
    EXPECT_EQ(field(stored, "ESTADO").text(), "+ ");
    EXPECT_EQ(backend_.pending(), 0u);
  }
}

TEST_F(EntryCycleTest, RecomputeRunsAfterTheDisplayPassOrAfterEveryPass) {
  const struct {
    Recompute after;
    int runs;
  } cases[] = {{Recompute::DisplayPass, 1}, {Recompute::EveryPass, 2}};
  for (const auto& c : cases) {
    recomputes_ = 0;
    revise("3", "1000");
    accept_and_finish("-");
    run_declaration(entry(c.after));
    EXPECT_EQ(recomputes_, c.runs);
  }
  EXPECT_EQ(field(declarations().front(), "TRADINRET").number(), 190);  // recomputed after editing
}

TEST_F(EntryCycleTest, AComplementaryReturnAsksTheElectronicCode) {
  type("+");
  press(kEnter);
  press(kEnter);
  type("1234567890123");  // the earlier return's number fills its field and leaves it
  press(kEnter);          // the account kept
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 20), "CODIGO ELECTRONICO ["); });
  type("abc123");
  press(kEnter);
  accept_and_finish("-");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Saved);
  const auto stored = declarations().front();
  EXPECT_EQ(field(stored, "NUMEROING").text(), "1234567890123");
  EXPECT_EQ(field(stored, "CODIGOELE").text(), rt::padr("ABC123", 16));
}

TEST_F(EntryCycleTest, ScreensFollowOneAnotherAndEditingAnyOfThemSaves) {
  DeclarationEntry two = entry();
  EntryScreen second{.template_key = "NO", .option = "1.3"};
  second.groups = {{{10, 65, "MINGCOMPLE", "9,999,999.99"}}};
  two.screens.push_back(second);

  press(kEnter);  // the first screen accepted as shown
  backend_.probe([] { EXPECT_EQ(cells(3, 1, 18), " 1.3.- PRUEBA DOS "); });
  type("+50");
  press(kEnter);
  accept_and_finish("-");
  EXPECT_EQ(run_declaration(two), EntryResult::Saved);
  EXPECT_EQ(field(declarations().front(), "INGCOMPLE").number(), 50);
}

// The record another workstation appends for the test declaration, as the period preparation
// does: its key set, its amounts carried.
void append_declaration(rt::Table& declarations, double base) {
  ASSERT_TRUE(declarations.append_blank());
  declarations.put("PERIODO", kPeriod);
  declarations.put("MODELO", kModel);
  declarations.put("EMPRESA", kDeclarant);
  declarations.put("TRADINBAS", base);
  declarations.unlock();
}

TEST_F(EntryCycleTest, ADeclarationCreatedElsewhereAfterLoadingIsUpdatedNotAppendedAgain) {
  revise("3", "1000");
  backend_.probe([this] {
    rt::Table other(file("LIQRETEN.DBF"));
    other.add_index(file("LIQRETEN.NDX"), table_spec("LIQRETEN").indexes.front().expression);
    append_declaration(other, 55);
  });
  accept_and_finish("-");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Saved);

  const auto records = declarations();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(vars().number("MREGIS"), records[0]);
  EXPECT_EQ(field(records[0], "TRADINBAS").number(), 1000);
}

TEST_F(EntryCycleTest, SavingWaitsForAWorkstationCreatingTheDeclarantsDeclarations) {
  // Another workstation prepares the period for declarant 5: it holds the declarant's record
  // while it creates the declaration, which it does only after this workstation tried to save.
  rt::testing::Child preparation([](rt::testing::Child& self) {
    become_other_workstation();
    rt::Table& declarants = table("EMPRESAS");
    if (!declarants.seek(rt::Value(kDeclarant)) || !declarants.lock_record()) return 1;
    self.signal();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    append_declaration(table("RETEN"), 55);
    declarants.unlock();
    return 0;
  });
  revise("3", "1000");
  backend_.probe([&] { ASSERT_TRUE(preparation.wait_signal()); });
  press(kEnter);  // accepted: the save waits for the declarant's record
  backend_.probe([&] { EXPECT_EQ(preparation.finish(), 0); });
  type("x");  // the key that ends the wait once the other workstation is done
  type("-");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Saved);

  const auto records = declarations();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(field(records[0], "TRADINBAS").number(), 1000);
}

TEST_F(EntryCycleTest, ADeclarationDeletedMeanwhileIsWrittenAnewNotIntoTheDeletedRecord) {
  const auto stored = store_declaration(1000, "+ ");
  revise("3", "2000");
  backend_.probe([&] {
    rt::Table other(file("LIQRETEN.DBF"));
    other.go_to(stored);
    ASSERT_TRUE(other.lock_record());
    other.delete_record();
    other.unlock();
  });
  accept_and_finish("-");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Saved);

  const auto records = declarations();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_NE(records[0], stored);
  EXPECT_EQ(field(records[0], "TRADINBAS").number(), 2000);
  EXPECT_EQ(field(stored, "TRADINBAS").number(), 1000);
}

TEST_F(EntryCycleTest, FinishingAsksHowToPresentByModel) {
  const struct {
    const char* model;
    const char* question;
  } cases[] = {
      {"303", " PRESENTACION [ ]  [P] Preparación Fichero Internet / [-] Pendiente"},
      {"347", "¿ IMPRESION ? [ ]  [P] Preparar Internet / [I] Fichero BOE / [-] Pendiente"},
  };
  const auto stored = store_declaration(1000, "  ");
  static int outputs = 0;
  connect_routine("IMPDIREC", [] { ++outputs; });  // the direct output, counted
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    vars().set("MMODELO", c.model);
    areas().select(3);
    table("RETEN").go_to(stored);
    type("+");
    backend_.probe([&] { EXPECT_EQ(rt::rtrim(row(23).substr(4)), c.question); });
    type("p");
    const int before = outputs;
    EXPECT_TRUE(F_ACABA1());
    EXPECT_EQ(outputs, before + 1);
    EXPECT_EQ(vars().text("MIMPRESO"), "P");
    EXPECT_EQ(field(stored, "ESTADO").text(), "- ");
    EXPECT_TRUE(lockable("LIQRETEN.DBF", stored));
  }
}

TEST_F(EntryCycleTest, TheAccountPromptProposesTheDeclarantsAccount) {
  const struct {
    std::string stored;
    std::string asked;
  } cases[] = {
      {std::string(22, ' '), "1220381234561234567890"},  // IBAN check digits and account
      {"9900000000000000000001", "9900000000000000000001"},
  };
  table("EMPRESAS").seek(rt::Value(kDeclarant));
  for (const auto& c : cases) {
    vars().declare("MBANCO", c.stored);
    backend_.probe([] { EXPECT_EQ(cells(23, 4, 15), "CUENTA IBAN [ES"); });
    press(kEnter);
    EXPECT_TRUE(F_BANCO());
    EXPECT_EQ(vars().text("MBANCO"), c.asked);
  }
}

}  // namespace
}  // namespace taxelia::testing
