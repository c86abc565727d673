// The life cycle of a list model's declaration, run with a test-only list: lines kept in a small
// table made here (number, name and an amount per line of a declarant), a line screen and a
// summary screen added to LIQTEXTO, and the declaration either in LIQRETEN or the declarant
// record itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "declarants/entry_cycle.h"
#include "declarants/entry_cycle_lines.h"
#include "edition/tables/field_kinds.h"
#include "runtime/keys/keys.h"
#include "runtime/system/paths.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/picker_fixture.h"
#include "test_screens.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

constexpr int kDeclarant = 5;
const std::string kModel = "998";  // the test list model

class LineListTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    add_screens({{"T9.txt", screen_file("LINEA DE PRUEBA", "linea")}, {"T9-2.txt", screen_file("RESUMEN", "resumen")}});
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
    rt::Table::create(office_.folder() / "LIQLINEA.DBF",
                      {tables::number("NUMEMPRE", 3), tables::number("NUMERO", 4), tables::text("NOMBRE", 35),
                       tables::amount("IMPORTE")});
  }

  // The lines' table in the borrowed area 6, as the model's entry routine finds it.
  static void open_lines() {
    rt::Table& lines = areas().open(6, rt::dos_path("LIQLINEA.DBF"), "LINEA");
    lines.add_index(rt::dos_path("LIQLINEA.NDX"), "str(NUMEMPRE,3)+str(NUMERO,4)");
  }

  // The test list: the name (whose working copy is MLINEANOM) on row 6 and the amount on row
  // 8; a line whose name is blanked is deleted.
  DeclarationEntry entry(bool in_declarant = false) {
    LineList list{.picker = {"LINEA", "TERCEROS", "¿  LINEA  ? ", 25, 18, "MTERCENUM"},
                  .title = "1.9.- LISTA DE PRUEBA",
                  .screen = {.template_key = "T9", .option = "1.9"},
                  .summary_option = "1.9",
                  .renamed = {{"NOMBRE", "MLINEANOM"}},
                  .in_declarant = in_declarant};
    list.screen.groups = {{{6, 26, "MLINEANOM", std::string(35, '!')}}, {{8, 20, "MIMPORTE", "99,999,999.99"}}};
    list.deleted = [] { return rt::is_blank(vars().text("MLINEANOM")); };
    list.summary = [this] { summary_header_ = vars().number("MREGIS"); };
    DeclarationEntry e{.model = kModel, .period = "22  ", .area = 3};
    e.lines = std::move(list);
    open_lines();
    return e;
  }

  struct Line {
    double number;
    std::string name;
    double amount;
    friend bool operator==(const Line&, const Line&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Line& l) {
      return out << l.number << " " << l.name << " " << l.amount;
    }
  };
  // The declarant's live lines by number, read as another workstation would.
  std::vector<Line> lines() const {
    rt::Table t(office_.folder() / "LIQLINEA.DBF");
    std::vector<Line> found;
    for (t.go_top(); !t.eof(); t.skip())
      if (t.get("NUMEMPRE").number() == kDeclarant)
        found.push_back({t.get("NUMERO").number(), rt::rtrim(t.get("NOMBRE").text()), t.get("IMPORTE").number()});
    std::ranges::sort(found, {}, &Line::number);
    return found;
  }
  // The state of the test declaration in LIQRETEN, "none" when it does not exist.
  std::string declaration_state() const {
    rt::Table t(office_.folder() / "LIQRETEN.DBF");
    for (t.go_top(); !t.eof(); t.skip())
      if (t.get("MODELO").text() == kModel && t.get("EMPRESA").number() == kDeclarant) return t.get("ESTADO").text();
    return "none";
  }
  std::string declarant_state() const {
    rt::Table t(office_.folder() / "LIQEMPRE.DBF");
    t.go_to(static_cast<std::uint32_t>(vars().number("MREGISLIS")));
    return t.get("ESTADO").text();
  }
  void add_line(int number, const std::string& name, double amount) {
    add_numbered("LINEA", kDeclarant, number, name);
    rt::Table& t = table("LINEA");
    t.lock_record();
    t.put("IMPORTE", amount);
    t.unlock();
  }
  // "¿ ACABAR ?" answered, "-" at the presentation question after "+".
  void finish(const std::string& acabar) {
    type(acabar);
    if (acabar == "+") type("-");
  }

  double summary_header_ = -1;
};

TEST_F(LineListTest, NewLinesAreNumberedWrittenAndTheListIsSummedUpAndFinished) {
  open_lines();
  add_numbered("LINEA", 4, 1, "OTRO DECLARANTE");
  for (const char* name : {"ALFA", "BETA"}) {
    type("+");
    backend_.probe([] { EXPECT_EQ(cells(23, 4, 13), "NUEVO NUMERO "); });
    press(kEnter);  // the number offered
    backend_.probe([] { EXPECT_EQ(cells(3, 1, 24), " 1.9.- LINEA DE PRUEBA  "); });
    type(name);  // a new line opens in the editing pass
    press(kEnter);
    type("150");
    press(kEnter);
    press(kEnter);  // accepted at "¿ CORRECTO ?"
  }
  type("-");
  backend_.probe([] { EXPECT_EQ(cells(3, 1, 16), " 1.9.- RESUMEN  "); });
  finish("+");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Saved);

  const std::vector<Line> want = {{0, "", 0}, {1, "ALFA", 150}, {2, "BETA", 150}};
  EXPECT_EQ(lines(), want);  // the header appended by the summary
  EXPECT_GT(summary_header_, 0);
  EXPECT_EQ(declaration_state(), "- ");  // created by the first line, finished
  EXPECT_EQ(areas().alias(6), "SOCIE");  // the borrowed area given back
}

TEST_F(LineListTest, AnExistingLineIsShownAndWrittenOnlyWhenRevised) {
  const std::vector<Line> kept = {{0, "", 0}, {3, "GAMMA", 10}};
  const struct {
    const char* name;
    std::function<void()> keys;
    std::vector<Line> after;
    bool summed_up = true;  // a header whose last line went is no list to sum up
  } cases[] = {
      {"accepted as shown", [this] { press(kEnter); }, kept},
      {"revised", [this] { keys("+|75||"); }, {{0, "", 0}, {3, "GAMMA", 75}}},
      {"revised, then discarded", [this] { keys("+|75|-"); }, kept},
      {"left with Esc", [this] { keys("+"); press(kEsc); }, kept},
      {"its name blanked",
       [this] {
         type("+");
         for (int i = 0; i < 5; ++i) press(rt::key::kDel);
         keys("|||");
       },
       {{0, "", 0}},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open_lines();
    rt::Table& t = table("LINEA");
    for (t.go_top(); !t.eof(); t.skip()) {
      t.lock_record();
      t.delete_record();
      t.unlock();
    }
    add_line(0, "", 0);
    add_line(3, "GAMMA", 10);
    keys("3|");
    backend_.probe([] { EXPECT_EQ(cells(6, 26, 5), "GAMMA"); });
    c.keys();
    type("-");  // the picker left
    if (c.summed_up) finish("-");
    EXPECT_EQ(run_declaration(entry()), c.summed_up ? EntryResult::Saved : EntryResult::Unchanged);
    EXPECT_EQ(lines(), c.after);
  }
}

TEST_F(LineListTest, TheDeclarantRecordCanBeTheDeclaration) {
  type("+");
  press(kEnter);
  type("DELTA");
  keys("|5||");
  backend_.probe([this] { EXPECT_EQ(declarant_state(), "  "); });
  type("-");
  finish("+");
  EXPECT_EQ(run_declaration(entry(true)), EntryResult::Saved);
  EXPECT_EQ(declarant_state(), "- ");
  EXPECT_EQ(declaration_state(), "none");
}

TEST_F(LineListTest, TheReplacedReturnsReceiptIsOfferedFromTheHeaderAndKeptThere) {
  open_lines();
  add_line(0, "1234567890123", 0);
  add_line(1, "ALFA", 10);
  DeclarationEntry e = entry();
  e.lines->summary = [] { ask_replaced_receipt(rt::cp("Sustitutiva: Justificante Ant. Nº ")); };
  type("-");
  backend_.probe([] { EXPECT_EQ(cells(23, 4, 47), "Sustitutiva: Justificante Ant. Nº 1234567890123"); });
  type("9876543210987");
  finish("-");
  EXPECT_EQ(run_declaration(e), EntryResult::Saved);
  const std::vector<Line> want = {{0, "9876543210987", 0}, {1, "ALFA", 10}};
  EXPECT_EQ(lines(), want);
}

TEST_F(LineListTest, ADeclarantWithoutLinesIsNeitherSummedUpNorFinished) {
  type("-");
  EXPECT_EQ(run_declaration(entry()), EntryResult::Unchanged);
  EXPECT_TRUE(lines().empty());  // no header either
  EXPECT_EQ(summary_header_, -1);
  EXPECT_EQ(declaration_state(), "none");
}

}  // namespace
}  // namespace taxelia::testing
