// The cover-data screen on an office's tables: a declarant created and edited through the
// keys, its record read back field by field, the numbering of new declarants (also between
// two workstations), and the screen's text agreeing with its fields.
#include "declarants/cover_data.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "declarants/cover_data_numbering.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/table/table_fixture.h"
#include "runtime/text/strings.h"
#include "shell/locking.h"
#include "shell/shell_fixture.h"
#include "shell/table_set.h"
#include "support/office.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;
using rt::key::kPgDn;

// Each test starts on the screen for a new declarant (MNUMERO at kNewDeclarant, MREGISLIS at 0);
// tests on a stored declarant overwrite MNUMERO with its number and MREGISLIS with its record
// number before calling ENTRACAR.
class CoverDataTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    vars().set("MMEMDOS", "-");
    vars().set("MNUMERO", kNewDeclarant);
    vars().set("MREGISLIS", 0);
  }

  // Dereferences the area lookup unchecked, so the EMPRESAS area must be open; the workstation
  // test reopens the table set before using it.
  static rt::Table& declarants() { return *areas().find("EMPRESAS"); }
  // Right-trimmed, so a padded field compares against its content alone and a blank field reads as
  // "".
  static std::string field(const char* name) { return rt::rtrim(declarants().get(name).text()); }

  // Appends a declarant record with these text fields; returns its record number.
  static std::uint32_t add_declarant(int number, const std::vector<std::pair<const char*, const char*>>& texts = {},
                                     bool deleted = false) {
    // The record is written through the EMPRESAS area itself, and its record number is read before
    // the unlock so the screen under test can take the record afterwards.
    rt::Table& t = declarants();
    EXPECT_TRUE(t.append_blank());
    t.put("NUMERO", number);
    for (const auto& [name, value] : texts) t.put(name, rt::Value(value));
    // A deleted declarant keeps its number on file, which the numbering cases rely on.
    if (deleted) t.delete_record();
    const std::uint32_t recno = t.recno();
    t.unlock();
    return recno;
  }

  // Types a field's text; Enter when it does not fill the field (confirm mode is off).
  void entry(std::string_view text, std::size_t width) {
    // A text as long as the field moves on by itself: "B12345674" at width 9 needs no Enter,
    // "ACME" at width 35 does; an empty text at any width is a lone Enter on a blank field.
    type(text);
    if (text.size() < width) press(kEnter);
  }

  // The least a new declarant needs: every group skipped or left blank but the identity; then
  // the answer at "¿ CORRECTO ?" (blank accepts).
  void type_minimal_declarant(std::string_view name, std::string_view answer = "\r") {
    type(".");          // tax office skipped
    type("B12345674");  // a valid identifier fills its field
    entry(name, 35);
    press(kEnter);  // letters
    press(kEnter);  // legal person
    type(".");      // address skipped
    press(kEnter);  // no activity
    press(kEnter);  // no representative
    type(".");      // account skipped
    // The default "\r" accepts and the screen goes on to ask for the number; "-" declines, as the
    // leaving test uses it. Callers answer the number question after this returns.
    type(answer);
  }

  // The office folder whose LIQTEXTO.DBF and LIQEMPRE.DBF the workstation test opens directly.
  testing_support::Office office_;
};

TEST_F(CoverDataTest, NewDeclarantTypedThroughTheScreenIsStoredFieldByField) {
  entry("AEAT MADRID", 20);
  entry("CENTRO", 20);
  entry("28001", 5);
  entry("B12345674", 9);
  entry("ACME, S.L.", 35);
  entry("ACME", 4);
  entry("+", 1);
  // Pairs follow the screen's order: address, CNAE and two activities, then representatives as
  // identifier, name, date, notary; "150320" is read as 15 March 2020 (see REPREPOD). The third
  // representative's blank identifier ends that line, so its name is never asked, and the account
  // is typed as IBAN digits plus four bank pieces.
  for (auto [text, width] : std::vector<std::pair<const char*, std::size_t>>{{"CL", 2},
                                                                             {"MAYOR", 30},
                                                                             {"12", 3},
                                                                             {"A", 2},
                                                                             {"3", 2},
                                                                             {"B", 2},
                                                                             {"912345678", 10},
                                                                             {"ALCALA DE HENARES", 25},
                                                                             {"MADRID", 20},
                                                                             {"28801", 5},
                                                                             {"4711", 4},
                                                                             {"COMERCIO", 25},
                                                                             {"1", 1},
                                                                             {"6151", 6},
                                                                             {"ASESORIA", 25},
                                                                             {"2", 1},
                                                                             {"742", 6},
                                                                             {"12345678Z", 9},
                                                                             {"ANA PEREZ", 35},
                                                                             {"150320", 6},
                                                                             {"LOPEZ", 15},
                                                                             {"X1234567L", 9},
                                                                             {"LUIS GIL", 35},
                                                                             {"", 6},
                                                                             {"", 15},
                                                                             {"", 9},
                                                                             {"ADMINISTRADOR", 15},
                                                                             {"12", 2},
                                                                             {"2100", 4},
                                                                             {"0418", 4},
                                                                             {"45", 2},
                                                                             {"0200051332", 10}})
    entry(text, width);
  press(kEnter);  // accepted
  // On an empty table the next number is 1, which MNUMERO and the record's NUMERO then show.
  type("+");      // the next number

  // ENTRACAR reports true only when a declarant was saved; the leaving cases expect false.
  EXPECT_TRUE(ENTRACAR());
  EXPECT_EQ(vars().number("MNUMERO"), 1);
  EXPECT_EQ(vars().number("MREGISLIS"), 1);
  EXPECT_EQ(vars().text("MIVA"), "");
  // The screen must put back what it changed: deleted records hidden again and its hot keys
  // unbound.
  EXPECT_FALSE(rt::deleted_visible());
  for (int key : {int{'.'}, kEsc, kPgDn}) EXPECT_FALSE(rt::hot_keys().bound(key)) << key;
  EXPECT_EQ(rt::rtrim(row(1)), "    Empresa    :   1 ACME, S.L.");

  rt::Table& t = declarants();
  t.go_to(1);
  EXPECT_EQ(t.get("NUMERO").number(), 1);
  // CARACTER "R" was never typed: the screen sets it on creation, while an edited declarant keeps
  // it blank. BANCO holds the four bank pieces joined into 20 digits.
  const std::pair<const char*, const char*> expected[] = {{"DELEG", "AEAT MADRID"},
                                                          {"ADMIN", "CENTRO"},
                                                          {"CODIGADM", "28001"},
                                                          {"NIF", "B12345674"},
                                                          {"NOMBRE", "ACME, S.L."},
                                                          {"LETRAS", "ACME"},
                                                          {"JURIDICA", "+"},
                                                          {"CODIGVIA", "CL"},
                                                          {"NOMBRVIA", "MAYOR"},
                                                          {"NUMERVIA", "12"},
                                                          {"ESCALVIA", "A"},
                                                          {"PISOVIA", "3"},
                                                          {"PUERTVIA", "B"},
                                                          {"TELEFONO", "912345678"},
                                                          {"MUNIC", "ALCALA DE HENARES"},
                                                          {"PROVI", "MADRID"},
                                                          {"CODIGPOS", "28801"},
                                                          {"CNAE", "4711"},
                                                          {"ACTIV1", "COMERCIO"},
                                                          {"ACTIVCLA1", "1"},
                                                          {"ACTIVEPI1", "6151"},
                                                          {"ACTIV2", "ASESORIA"},
                                                          {"ACTIVCLA2", "2"},
                                                          {"ACTIVEPI2", "742"},
                                                          {"REPRENIF", "12345678Z"},
                                                          {"REPRENOM", "ANA PEREZ"},
                                                          {"REPRENOT", "LOPEZ"},
                                                          {"REPRENIF2", "X1234567L"},
                                                          {"REPRENOM2", "LUIS GIL"},
                                                          {"REPRENOT2", ""},
                                                          {"REPRENIF3", ""},
                                                          {"REPRENOM3", ""},
                                                          {"REPRECAR", "ADMINISTRADOR"},
                                                          {"IBAN", "12"},
                                                          {"BANCO", "21000418450200051332"},
                                                          {"RETENCION", ""},
                                                          {"IVA", ""},
                                                          {"ESTADO", ""},
                                                          {"CARACTER", "R"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(field(name), value) << name;
  EXPECT_EQ(t.get("REPREPOD").date(), rt::make_date(2020, 3, 15));
  EXPECT_TRUE(t.get("REPREPOD2").date().empty());
  EXPECT_FALSE(t.record_locked());
}

// The identifier and the name of a new declarant are mandatory: "." and PgDn ring the bell and
// skip nothing while either is blank. Nor does "." leave a repeated line half filled.
TEST_F(CoverDataTest, DotAndPageKeysSkipNothingIncomplete) {
  // A press counts as refused only if the bell count grew and M_SALTO is still "-", both checked
  // at the next question after the key.
  int refusals = 0;
  const auto refused = [&](int key) {
    const int bells = backend_.bells();
    press(key);
    backend_.probe([&, bells] { refusals += backend_.bells() > bells && vars().text("M_SALTO") == "-"; });
  };
  for (int k = 0; k < 3; ++k) press(kEnter);  // tax office left blank
  refused('.');
  refused(kPgDn);
  // Eight digits leave the identifier without its control letter, so both keys are refused again;
  // Enter then completes it to 12345678Z.
  type("12345678");  // no control letter yet
  refused('.');
  refused(kPgDn);
  press(kEnter);  // the letter is added and shown
  press(kEnter);  // on to the name
  entry("ACME", 35);
  press(kEnter);
  press(kEnter);
  // The ten address fields and the CNAE, in the order the first test fills them.
  for (int k = 0; k < 11; ++k) press(kEnter);  // address left blank
  type("COMERCIO");
  // The first activity has text but no key, so "." is refused once more: 2 + 2 + 1 makes the five
  // refusals expected below.
  refused('.');  // the activity has no key yet
  press(kEnter);
  type("1");
  press(kEnter);
  press(kEnter);  // no second activity
  press(kEnter);  // no representative
  // Skips the account; the Enter that follows accepts and "+" takes the next number.
  type(".");
  press(kEnter);
  type("+");

  EXPECT_TRUE(ENTRACAR());
  EXPECT_EQ(refusals, 5);
  declarants().go_to(1);
  EXPECT_EQ(field("NIF"), "12345678Z");
  EXPECT_EQ(field("NOMBRE"), "ACME");
  EXPECT_EQ(field("ACTIV1"), "COMERCIO");
  EXPECT_EQ(field("ACTIVCLA1"), "1");
}

// "." still skips a complete identity, and a repeated line ends at a blank first field: the
// first activity blanked leaves its key and epigraph blank and the second is not asked.
TEST_F(CoverDataTest, ExistingDeclarantIsShownCompletedAndEditedLineByLine) {
  // An eight-character identifier: the screen shows and stores it zero-padded to "01234567L", for
  // both the declarant and the representative.
  const std::uint32_t recno = add_declarant(4, {{"NIF", "1234567L"},
                                                {"NOMBRE", "OLD, S.A."},
                                                {"REPRENIF", "1234567L"},
                                                {"REPRENOM", "ANA"},
                                                {"ACTIV1", "COMERCIO"},
                                                {"ACTIVCLA1", "1"},
                                                {"ACTIVEPI1", "6151"},
                                                {"ACTIV2", "ASESORIA"},
                                                {"ACTIVCLA2", "2"},
                                                {"IBAN", "12"},
                                                {"BANCO", "21000418450200051332"}});
  vars().set("MNUMERO", 4);
  vars().set("MREGISLIS", static_cast<double>(recno));
  std::string identity, account;
  // Captured at the first question, the display pass, before "+" turns it into an edit; the
  // account shows IBAN "12" and the 20 bank digits grouped 4-4-2-10.
  backend_.probe([&] {
    identity = cells(7, 5, 9);
    account = cells(21, 47, 28);
  });
  type("+");  // display pass seen: edit it
  type(".");  // tax office
  type(".");  // identity complete: skipped
  type(".");  // address
  // Eight deletes erase "COMERCIO" entirely, so the Enter leaves the first activity blank and ends
  // that line: its key and epigraph are cleared and the second activity keeps its stored values.
  for (int k = 0; k < 8; ++k) press(rt::key::kDel);
  press(kEnter);  // the first activity is now blank
  type(".");      // representatives: the first one is complete
  type(".");      // account
  // A stored declarant is accepted without a number question, so MNUMERO stays 4.
  press(kEnter);

  EXPECT_TRUE(ENTRACAR());
  EXPECT_EQ(identity, "01234567L");
  EXPECT_EQ(account, "ES12 2100 0418 45 0200051332");
  rt::Table& t = declarants();
  t.go_to(recno);
  EXPECT_EQ(field("NIF"), "01234567L");
  EXPECT_EQ(field("REPRENIF"), "01234567L");
  EXPECT_EQ(field("REPRENOM"), "ANA");
  for (const char* name : {"ACTIV1", "ACTIVCLA1", "ACTIVEPI1"}) EXPECT_EQ(field(name), "") << name;
  EXPECT_EQ(field("ACTIV2"), "ASESORIA");
  EXPECT_EQ(field("CARACTER"), "");
  EXPECT_EQ(vars().number("MNUMERO"), 4);
}

TEST_F(CoverDataTest, LeavingANewDeclarantCreatesNothing) {
  struct Case {
    const char* what;
    std::function<void()> keys;
  } cases[] = {
      {"Esc while typing the identifier",
       [&] {
         // "." skips the tax office, then the identifier is abandoned half typed.
         type(".B123");
         press(kEsc);
       }},
      {"\"-\" at the confirmation", [&] { type_minimal_declarant("NUEVO", "-"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, since a case that leaves sets MNUMERO to 0.
    vars().set("MNUMERO", kNewDeclarant);
    c.keys();
    EXPECT_FALSE(ENTRACAR());
    EXPECT_EQ(vars().number("MNUMERO"), 0);
    EXPECT_EQ(declarants().reccount(), 0u);
    EXPECT_TRUE(rt::is_blank(vars().text("MNOMBRE")));
    EXPECT_FALSE(rt::deleted_visible());
    EXPECT_FALSE(rt::hot_keys().bound(kEsc));
  }
}

// Every field filled to its width with "7": the template's text must still show around them,
// and each row must show exactly its fields' widths.
TEST_F(CoverDataTest, TemplateTextSitsBesideTheFieldsNeverUnderThem) {
  rt::Table& t = declarants();
  ASSERT_TRUE(t.append_blank());
  // Only character fields are filled; NUMERO is numeric and set to 5, so it adds no '7' to any
  // row.
  for (const rt::Field& f : t.fields())
    if (f.type == 'C') t.put(f.name, std::string(f.length, '7'));
  t.put("NUMERO", 5);
  vars().set("MNUMERO", 5);
  vars().set("MREGISLIS", static_cast<double>(t.recno()));
  t.unlock();
  std::vector<std::string> shown;
  backend_.probe([&] {
    for (int r = 5; r <= 21; ++r) shown.push_back(rt::console().screen().row_text(r));
  });
  // Declines the edit at the display pass, so ENTRACAR returns false and only the shown rows
  // matter.
  type("-");
  EXPECT_FALSE(ENTRACAR());

  // How many '7's each screen row must show; rows not listed must show none.
  const std::map<int, std::size_t> field_widths = {{5, 45},  {7, 49},  {9, 51},  {11, 54}, {13, 32},
                                                   {14, 32}, {17, 59}, {18, 59}, {19, 59}, {21, 37}};
  rt::Table& texts = *areas().find("TEXTO");
  // The template's lines for rows 5 to 21 begin two records after the first record found for key
  // "1 ".
  ASSERT_TRUE(texts.seek(rt::Value("1 ")));
  texts.skip(2);
  ASSERT_EQ(shown.size(), 17u);
  for (int r = 5; r <= 21; ++r, texts.skip()) {
    const std::string line = texts.get("TEXTO").text();
    const std::string& screen_row = shown[static_cast<std::size_t>(r - 5)];
    for (std::size_t i = 0; i < line.size(); ++i)
      if (line[i] != ' ') {
        // Template column i appears at screen column i + 1, so every non-blank template character
        // must be visible there and not covered by a field.
        EXPECT_EQ(screen_row[i + 1], line[i]) << "row " << r << ", column " << i + 1;
      }
    const auto widths = field_widths.find(r);
    EXPECT_EQ(std::count(screen_row.begin(), screen_row.end(), '7'), widths == field_widths.end() ? 0 : widths->second)
        << "row " << r;
  }
}

// Two workstations reach "Alta Número" while a third holds the numbering lock; once it is
// released both create their declarant, and they get different numbers.
TEST_F(CoverDataTest, TwoWorkstationsCreatingAtOnceGetDifferentNumbers) {
  // Holding record 1 of LIQTEXTO is the numbering lock the two workstations wait on.
  rt::Table texts(office_.folder() / "LIQTEXTO.DBF");
  texts.go_to(1);
  ASSERT_TRUE(texts.lock_record());
  // The parent's areas are closed so each child opens its own, and the parent reopens them further
  // down before reading.
  areas().close_all();  // each workstation opens the tables itself
  const auto workstation = [this](const char* name) {
    return [this, name](rt::testing::Child& self) {
      open_table_set();
      type_minimal_declarant(name);
      // Signals at the number question, so the parent knows both children have reached it before
      // the lock is released.
      backend_.probe([&self] { self.signal(); });
      type("+");
      ENTRACAR();
      return static_cast<int>(vars().number("MNUMERO"));
    };
  };
  rt::testing::Child first(workstation("PRIMERA"));
  rt::testing::Child second(workstation("SEGUNDA"));
  ASSERT_TRUE(first.wait_signal());
  ASSERT_TRUE(second.wait_signal());
  // Gives the children time to try; the empty LIQEMPRE.DBF shows neither got past the lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(rt::Table(office_.folder() / "LIQEMPRE.DBF").reccount(), 0u);  // both wait for the lock
  texts.unlock();
  // finish returns each child's MNUMERO; the set compares them regardless of which child got 1.
  const int numbers[] = {first.finish(), second.finish()};
  EXPECT_EQ(std::set<int>(std::begin(numbers), std::end(numbers)), (std::set<int>{1, 2}));

  open_table_set();
  rt::Table& t = declarants();
  const char* names[] = {"PRIMERA", "SEGUNDA"};
  for (int k = 0; k < 2; ++k) {
    ASSERT_TRUE(t.seek(rt::Value(numbers[k])));
    EXPECT_EQ(field("NOMBRE"), names[k]);
    EXPECT_EQ(field("CARACTER"), "R");
  }
  EXPECT_EQ(t.reccount(), 2u);
}

// One case of the number question after a minimal declarant has been accepted.
struct NumberingCase {
  const char* what;
  std::vector<int> on_file;  // declarant numbers; negative for a deleted declarant
  const char* first;         // the first answer at "Alta Número"
  const char* refusal;       // what it is refused with; "" when it is not
  const char* then;          // the answer after the refusal
  int number;                // the number given; 0 when nothing is created
};

class Numbering : public CoverDataTest, public ::testing::WithParamInterface<NumberingCase> {};

TEST_P(Numbering, GivesTheNumberAskedOrTheNextAndNeverOneUsedBefore) {
  const NumberingCase& c = GetParam();
  // The absolute value is the number and a negative one marks the record deleted.
  for (int n : c.on_file) add_declarant(std::abs(n), {{"NOMBRE", "OTRO"}}, n < 0);
  type_minimal_declarant("NUEVO");
  type(c.first);
  std::string message;
  // Read at the question after the first answer; when nothing is refused that region trims to "".
  backend_.probe([&] { message = rt::rtrim(cells(23, 48, 31)); });  // after the prompt
  type(c.then);

  EXPECT_EQ(ENTRACAR(), c.number != 0);
  EXPECT_EQ(vars().number("MNUMERO"), c.number);
  EXPECT_EQ(message, c.refusal);
  std::vector<double> created;
  rt::Table& t = declarants();
  for (t.go_top(); !t.eof(); t.skip())
    if (field("NOMBRE") == "NUEVO") created.push_back(t.get("NUMERO").number());
  EXPECT_EQ(created, c.number != 0 ? std::vector<double>{double(c.number)} : std::vector<double>{});
  if (c.number == 0) {
    // Leaving without a number shows no declarant in the header row.
    EXPECT_EQ(rt::rtrim(row(1)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    CoverData, Numbering,
    ::testing::Values(NumberingCase{"next after the highest", {3, 1, 12, 2}, "+", "", "", 13},
                      NumberingCase{"a free number typed", {1, 2}, "7\r", "", "", 7},
                      NumberingCase{"a number in use", {1, 2}, "2\r", "  ¡ YA EXISTE ESTE NUMERO !", "5\r", 5},
                      NumberingCase{
                          "a deleted declarant's number", {1, -2}, "2\r", "  ¡ YA EXISTE ESTE NUMERO !", "+", 3},
                      NumberingCase{"none after 998", {998}, "+", "  ¡ NUMERO DEMASIADO ALTO !", "4\r", 4},
                      NumberingCase{"leaving", {1}, "-", "", "", 0}));

}  // namespace
}  // namespace taxelia::testing
