// The preparation of a period's declarations: which declarations the letters call for, what
// each model carries into a declaration created by the run, a repeated run, the operators of
// the 349, another workstation holding a declarant, and the dialog of the maintenance option.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "maintenance/period_preparation.h"
#include "maintenance_fixture.h"
#include "runtime/keys/keys.h"
#include "runtime/table/table_fixture.h"
#include "runtime/text/strings.h"
#include "shell/table_set.h"
#include "support/declaration_records.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;
using Fields = DeclarationFields;
using rt::testing::Child;

// Fixture for preparing a period's declarations: every test starts at the second quarter, May and
// the second instalment, and its helpers put declarants and declarations straight into the tables,
// read keys back and run the preparation over a range of declarant numbers.
class PeriodPreparation : public MaintenanceTest {
 protected:
  // The maintenance fixture leaves 1T, 01 and 1P; the period is moved on here, so the created keys
  // the tests expect read 222T, 2205 and 222P.
  void SetUp() override {
    MaintenanceTest::SetUp();
    at_period("2T", "05", "2P");
  }

  // Sets the quarter, month and instalment settings together; a test may call it again partway
  // through to prepare a later or earlier period.
  static void at_period(const char* quarter, const char* month, const char* instalment) {
    vars().set("MMEMTRIM", quarter);
    vars().set("MMEMMES", month);
    vars().set("MMEMSOCI", instalment);
  }

  // Each letter field defaults to empty, so a case's designated initializer names only the letters
  // it needs.
  struct Letters {
    const char* retencion = "";
    const char* fracciona = "";
    const char* iva = "";
    const char* sociedad = "";
  };
  // The declarant's record is sought, locked, written and unlocked again, so no lock of the test's
  // own is left for the preparation to run into.
  static void declarant(int number, const Letters& letters) {
    add_declarant(number, "EMPRESA " + std::to_string(number));
    rt::Table& t = table("EMPRESAS");
    ASSERT_TRUE(t.seek(rt::Value(number)));
    ASSERT_TRUE(t.lock_record());
    t.put("RETENCION", letters.retencion);
    t.put("FRACCIONA", letters.fracciona);
    t.put("IVA", letters.iva);
    t.put("SOCIEDAD", letters.sociedad);
    t.unlock();
  }

  // The full qualification is needed because MaintenanceTest's own add_declaration, which takes no
  // fields, hides the namespace function inside this class.
  static void stored(const char* alias, const std::string& period, const char* model, int number,
                     const Fields& fields = {}) {
    taxelia::testing::add_declaration(table(alias), period, model, number, fields);
  }

  // The declaration's record current in its table; false when there is none.
  static bool find(const char* alias, const std::string& period, const char* model, int number) {
    // The key is the period, the model and the declarant number right-aligned in three characters;
    // for example 222T, 303 and 5 give "222T303  5". A successful seek leaves that record current
    // for expect_fields.
    return table(alias).seek(rt::Value(period + model + rt::str(number, 3)));
  }

  // The keys of every record of a table, in the table's order.
  static std::vector<std::string> keys_of(const char* alias) {
    // Built like find's keys, so a listed key can be compared with the key strings the tests
    // write.
    std::vector<std::string> keys;
    rt::Table& t = table(alias);
    for (t.go_top(); !t.eof(); t.skip())
      keys.push_back(t.get("PERIODO").text() + t.get("MODELO").text() + rt::str(t.get("EMPRESA").number(), 3));
    return keys;
  }

  // The defaults cover the range 0 to 999. The result lists the declarants the run left
  // unprepared, so an empty vector means none was passed over.
  static std::vector<int> prepare(int from = 0, int to = 999) { return prepare_period(from, to); }

  // The operators' table, which the 349 borrows area 6 for, open while `work` runs.
  static void with_operators(const std::function<void(rt::Table&)>& work) {
    // Opens the tables the 349's model entry borrows, hands the operators' table to work, and
    // closes them with F_CIERRA afterwards.
    open_borrowed(model_entry("349").borrows);
    work(table("OPERA"));
    F_CIERRA();
  }
};

// A field of the new declaration and the value it must hold.
using Expected = std::vector<std::pair<std::string, rt::Value>>;

// A number is compared with EXPECT_DOUBLE_EQ and text exactly, padding included; the field name
// goes into the failure message.
void expect_fields(const rt::Table& t, const Expected& expected) {
  for (const auto& [field, value] : expected) {
    if (value.is_number())
      EXPECT_DOUBLE_EQ(t.get(field).number(), value.number()) << field;
    else
      EXPECT_EQ(t.get(field).text(), value.text()) << field;
  }
}

// Declarant 9 lies outside 1 to 8, so no key of it appears. Keys list in the table's order, so
// monthly 2205 comes before quarterly 222T. Declarant 3's fracciona letters A and B give both the
// 130 and the 131.
TEST_F(PeriodPreparation, TheLettersCallForEachDeclarationInItsPeriod) {
  declarant(1, {.retencion = "AE"});                // the 123 is never prepared
  declarant(2, {.retencion = "BD", .iva = "B"});    // monthly 111, 115 and 303
  declarant(3, {.fracciona = "AB", .iva = "DE", .sociedad = "A"});
  declarant(4, {.retencion = "AC", .iva = "G"});    // exempt from VAT: no 303
  declarant(9, {.retencion = "A"});                 // beyond the range
  EXPECT_TRUE(prepare(1, 8).empty());
  EXPECT_EQ(keys_of("RETEN"), (std::vector<std::string>{"2205111  2", "2205115  2", "222T111  1", "222T111  4",
                                                        "222T115  4"}));
  EXPECT_EQ(keys_of("FRACC"), (std::vector<std::string>{"222T130  3", "222T131  3"}));
  EXPECT_EQ(keys_of("IVA"), (std::vector<std::string>{"2205303  2", "222T303  3"}));
  EXPECT_EQ(keys_of("SOCIE"), (std::vector<std::string>{"222P202  3"}));
  // A declaration created by the run is expected with a blank state.
  ASSERT_TRUE(find("FRACC", "222T", "130", 3));
  EXPECT_EQ(table("FRACC").get("ESTADO").text(), "  ");
  // The run must give the table set back: SOCIE in area 6 and area 2 selected.
  EXPECT_EQ(areas().alias(6), "SOCIE");
  EXPECT_EQ(areas().selected(), 2);
}

// A reservation or a print batch's mark is no reason to pass a declarant over: the record lock
// decides, and these records are free.
TEST_F(PeriodPreparation, ADeclarantMarkedReservedOrInABatchIsPrepared) {
  // A CARACTER mark is written under a lock, like the letters, and the unlock leaves the record
  // free.
  for (const auto& [number, mark] : {std::pair{1, "R "}, {2, "I "}}) {
    declarant(number, {.retencion = "A"});
    rt::Table& t = table("EMPRESAS");
    ASSERT_TRUE(t.seek(rt::Value(number)));
    ASSERT_TRUE(t.lock_record());
    t.put("CARACTER", mark);
    t.unlock();
  }
  EXPECT_TRUE(prepare().empty());
  EXPECT_EQ(keys_of("RETEN"), (std::vector<std::string>{"222T111  1", "222T111  2"}));
  // Besides being prepared, the marked declarants keep their marks untouched.
  EXPECT_EQ(mark_of(1), "R ");
  EXPECT_EQ(mark_of(2), "I ");
}

// Each case stores the declaration of the period before (221T, 2204 or 221P) and checks what the
// run writes into the created one. For example, 600 is expected in PAGOS from an earlier PAGOS of
// 0 and CUOTAEMP of 600, and 540 in COMPENANT from COMPENANT 40 and CUODEDINT 500.
TEST_F(PeriodPreparation, EachModelCarriesItsFiguresFromThePeriodBefore) {
  struct Case {
    const char* name;
    Letters letters;
    const char* alias;
    const char* model;
    const char* previous;
    const char* created;
    Fields before;
    Expected after;
  } cases[] = {
      {"130 payments and withholdings", {.fracciona = "A"}, "FRACC", "130", "221T", "222T",
       {{"PAGOS", 0.0}, {"CUOTAEMP", 600.0}, {"RETENCIO", 100.0}},
       {{"PAGOS", 600.0}, {"RETENCIO", 100.0}, {"DED400ANT", 0.0}}},
      {"130 negative instalment adds nothing", {.fracciona = "A"}, "FRACC", "130", "221T", "222T",
       {{"PAGOS", 250.0}, {"CUOTAEMP", -80.0}},
       {{"PAGOS", 250.0}}},
      {"130 negative D keeps the negatives", {.fracciona = "A"}, "FRACC", "130", "221T", "222T",
       {{"INGRESO", 0.0}, {"DED400", 50.0}, {"DED400ANT", 20.0}},
       {{"DED400ANT", 70.0}}},
      {"130 negatives and housing taken", {.fracciona = "A"}, "FRACC", "130", "221T", "222T",
       {{"INGRESO", 300.0}, {"DED400", 100.0}, {"DED400ANT", 150.0}, {"DEDVIVHAB", 80.0}},
       {{"DED400ANT", 0.0}}},
      {"130 complementary payment", {.fracciona = "A"}, "FRACC", "130", "221T", "222T",
       {{"INGRESO", 100.0}, {"DED400ANT", 30.0}, {"INGCOMPLE", 90.0}},
       {{"DED400ANT", 20.0}}},
      {"131 activities and part of the negatives", {.fracciona = "B"}, "FRACC", "131", "221T", "222T",
       {{"PAGOS", 40.0}, {"DED400ANT", 100.0}, {"EPI1", "691.9 "}, {"REN1", 1200.0}, {"ASA1", 2.0},
        {"CUO1", 48.0}, {"EPI5", "721.2 "}, {"CUO5", 12.5}, {"BANCO", "20381234561234567890"}},
       {{"DED400ANT", 60.0}, {"EPI1", "691.9 "}, {"REN1", 1200.0}, {"ASA1", 2.0}, {"CUO1", 48.0},
        {"EPI5", "721.2 "}, {"CUO5", 12.5}, {"BANCO", "20381234561234567890  "}, {"PAGOS", 0.0}}},
      {"131 payments beyond the negatives", {.fracciona = "B"}, "FRACC", "131", "221T", "222T",
       {{"PAGOS", 150.0}, {"DED400ANT", 100.0}},
       {{"DED400ANT", 0.0}}},
      {"131 negative amount due", {.fracciona = "B"}, "FRACC", "131", "221T", "222T",
       {{"DED400ANT", 10.0}, {"INGRESO", -25.0}},
       {{"DED400ANT", 35.0}}},
      {"303 monthly refund requested", {.iva = "B"}, "IVA", "303", "2204", "2205",
       {{"CUODEDINT", 500.0}, {"DEVOLUCIO", "+"}},
       {{"COMPENANT", 0.0}, {"COEFICEST", 100.0}}},
      {"303 monthly to compensate", {.iva = "C"}, "IVA", "303", "2204", "2205",
       {{"CUODEDINT", 500.0}, {"COMPENANT", 40.0}},
       {{"COMPENANT", 540.0}}},
      {"303 regularisation leaves nothing", {.iva = "A"}, "IVA", "303", "221T", "222T",
       {{"CUODEDINT", 100.0}, {"REGU805", 300.0}},
       {{"COMPENANT", 0.0}}},
      {"303 pending partly applied", {.iva = "A"}, "IVA", "303", "221T", "222T",
       {{"CUOIVA1", 100.0}, {"COMPENANT", 300.0}},
       {{"COMPENANT", 200.0}}},
      {"303 customs import VAT pending", {.iva = "A"}, "IVA", "303", "221T", "222T",
       {{"CUODEDINT", 100.0}, {"PTEADU", 60.0}},
       {{"COMPENANT", 40.0}}},
      {"303 the State's share", {.iva = "A"}, "IVA", "303", "221T", "222T",
       {{"CUODEDINT", 100.0}, {"COEFICEST", 80.0}},
       {{"COMPENANT", 80.0}, {"COEFICEST", 80.0}}},
      {"202 fixed data and the amount due", {.sociedad = "A"}, "SOCIE", "202", "221P", "222P",
       {{"GRAN", "+"}, {"BASEANT", 9000.0}, {"PORCEANT", 18.0}, {"CUOTAANT", 1620.0}, {"PORCEACT", 17.0},
        {"RETENCIO", 30.0}, {"COEFICI", 500.0}, {"PAGOS", 100.0}, {"CUOTAACT", 270.0}, {"INGRESO", 270.0}},
       {{"GRAN", "+"}, {"BASEANT", 9000.0}, {"PORCEANT", 18.0}, {"CUOTAANT", 1620.0}, {"PORCEACT", 17.0},
        {"RETENCIO", 30.0}, {"PAGOS", 370.0}, {"INGRESO", 1620.0}, {"COEFICI", 0.0}}},
      {"202 no instalment computed", {.sociedad = "A"}, "SOCIE", "202", "221P", "222P",
       {{"PAGOS", 100.0}, {"CUOTAACT", 270.0}, {"CUOTAANT", 40.0}},
       {{"PAGOS", 0.0}, {"INGRESO", 40.0}}},
  };
  // Each case takes a new declarant number, so no case's declarations meet another's.
  int number = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    declarant(number, c.letters);
    stored(c.alias, c.previous, c.model, number, c.before);
    // The range is narrowed to this case's declarant, so earlier cases' declarants take no part in
    // the run.
    EXPECT_TRUE(prepare(number, number).empty());
    ASSERT_TRUE(find(c.alias, c.created, c.model, number));
    expect_fields(table(c.alias), c.after);
    ++number;
  }
}

// A packed module row of the simplified regime with its second index (characters 155 to 160).
std::string module_row(const std::string& second_index) {
  // The row is 5 + 149 + 6 + 8 = 168 characters, the width SIM2 is blanked to below. The
  // six-character second index starts at character 155.
  return "691.9" + std::string(149, '1') + second_index + std::string(8, '2');
}

// In the fourth quarter the expected SIMCUOTRI of 53.75 is the sum of the year's stored quotas: 10
// and 2.5 from 221T plus 40 and 1.25 from 223T. The second index starts again at 00.000, SIM2 is
// blanked and SIMCUO1 is zeroed, while SIMREDU1 keeps 5.
TEST_F(PeriodPreparation, TheFourthQuarterStartsTheModulesAgainAndDeductsTheYearsQuotas) {
  at_period("4T", "10", "3P");
  declarant(1, {.iva = "D"});
  stored("IVA", "221T", "303", 1, {{"SIMCUO1", 10.0}, {"SIMCUO4", 2.5}});
  stored("IVA", "223T", "303", 1,
         {{"SIM1", module_row("01.250")}, {"SIMCUO1", 40.0}, {"SIMREDU1", 5.0}, {"SIMCUO7", 1.25}});
  EXPECT_TRUE(prepare().empty());
  ASSERT_TRUE(find("IVA", "224T", "303", 1));
  expect_fields(table("IVA"), {{"SIM1", module_row("00.000")},
                               {"SIM2", std::string(168, ' ')},
                               {"SIMCUO1", 0.0},
                               {"SIMREDU1", 5.0},
                               {"SIMCUOTRI", 53.75}});

  // Within the year's first three quarters the rows and their quotas carry as they stand.
  at_period("3T", "07", "2P");
  // A new declarant is prepared alone, so declarant 1's fourth-quarter record takes no part in the
  // third-quarter check.
  declarant(2, {.iva = "D"});
  stored("IVA", "222T", "303", 2, {{"SIM1", module_row("01.250")}, {"SIMCUO1", 40.0}});
  EXPECT_TRUE(prepare(2, 2).empty());
  ASSERT_TRUE(find("IVA", "223T", "303", 2));
  expect_fields(table("IVA"), {{"SIM1", module_row("01.250")}, {"SIMCUO1", 40.0}, {"SIMCUOTRI", 0.0}});
}

// Both halves check that nothing is carried into the created declaration.
TEST_F(PeriodPreparation, NothingIsCarriedIntoTheFirstPeriodNorIntoADeclarationThatExists) {
  declarant(1, {.fracciona = "A", .iva = "A"});
  stored("FRACC", "221T", "130", 1, {{"CUOTAEMP", 600.0}});
  stored("IVA", "221T", "303", 1, {{"CUODEDINT", 100.0}});
  // This declaration of the new period is already there, so the run must neither overwrite it nor
  // add a second one with the same key.
  stored("IVA", "222T", "303", 1, {{"CUOIVA1", 7.0}});  // already begun
  EXPECT_TRUE(prepare().empty());
  ASSERT_TRUE(find("IVA", "222T", "303", 1));
  // Its COMPENANT stays 0 although the 221T declaration holds CUODEDINT 100.
  expect_fields(table("IVA"), {{"CUOIVA1", 7.0}, {"COMPENANT", 0.0}, {"COEFICEST", 0.0}});
  EXPECT_EQ(keys_of("IVA").size(), 2u);

  // In the first quarter, a 224T declaration is not taken as the quarter before, so PAGOS stays 0
  // despite its CUOTAEMP of 600.
  at_period("1T", "01", "1P");
  declarant(2, {.fracciona = "A"});
  stored("FRACC", "224T", "130", 2, {{"CUOTAEMP", 600.0}});  // no quarter before the first
  EXPECT_TRUE(prepare(2, 2).empty());
  ASSERT_TRUE(find("FRACC", "221T", "130", 2));
  EXPECT_EQ(table("FRACC").get("PAGOS").number(), 0);
}

// After the first run, every table and index file is kept byte for byte. The second run must leave
// each one identical, which rules out duplicate records and rewritten fields.
TEST_F(PeriodPreparation, ARunRepeatedInTheSamePeriodChangesNothing) {
  declarant(1, {.retencion = "AC", .fracciona = "A", .iva = "A", .sociedad = "A"});
  declarant(2, {.retencion = "B", .fracciona = "B", .iva = "CF"});
  stored("FRACC", "221T", "130", 1, {{"CUOTAEMP", 600.0}});
  stored("IVA", "221T", "303", 1, {{"CUODEDINT", 100.0}});
  stored("IVA", "2204", "303", 2, {{"CUODEDINT", 100.0}});
  stored("SOCIE", "221P", "202", 1, {{"CUOTAANT", 40.0}});
  // An operator for declarant 2, who has an F letter, so the operators' files also take part in
  // the comparison.
  with_operators([](rt::Table&) { add_numbered("OPERA", 2, 1, "OPERADOR"); });
  EXPECT_TRUE(prepare().empty());
  std::vector<std::string> first;
  const char* files[] = {"LIQRETEN", "LIQFRACC", "LIQIVA", "LIQSOCIE", "LIQOPERA", "LIQEMPRE"};
  for (const char* name : files)
    for (const char* ext : {".DBF", ".NDX"})
      first.push_back(testing_support::file_bytes(office_.folder() / (std::string(name) + ext)));
  EXPECT_TRUE(prepare().empty());
  std::size_t i = 0;
  // Walks the files in the same order as the first loop, so i pairs each file with its earlier
  // bytes.
  for (const char* name : files)
    for (const char* ext : {".DBF", ".NDX"})
      EXPECT_EQ(testing_support::file_bytes(office_.folder() / (std::string(name) + ext)), first[i++]) << name << ext;
}

// Cases cover quarterly and monthly declarants with and without a 349 of the period. Declarant 5
// lies outside the run's 1 to 4 and must keep its figures.
TEST_F(PeriodPreparation, OperatorsAreClearedUnlessTheDeclarantHasItsDeclarationOfThePeriod) {
  struct Case {
    int number;
    const char* iva;
    const char* period_349;  // the 349 the declarant already has, or nullptr
    bool cleared;
  } cases[] = {
      {1, "A", nullptr, true},  // quarterly, none yet
      {2, "AF", "2205", false},  // monthly, this month's there
      {3, "AF", "222T", true},   // monthly: the quarter's is not its period
      {4, "A", "222T", false},
      {5, "A", nullptr, false},  // beyond the range
  };
  with_operators([&cases](rt::Table& t) {
    for (const Case& c : cases) {
      declarant(c.number, {.iva = c.iva});
      if (c.period_349 != nullptr) stored("IVA", c.period_349, "349", c.number);
      for (int n = 1; n <= 2; ++n) {
        add_numbered("OPERA", c.number, n, "OPERADOR");
        // An operator's key is the declarant number in three characters and the operator number in
        // four; for example declarant 2 and operator 1 give "  2   1".
        ASSERT_TRUE(t.seek(rt::Value(rt::str(c.number, 3) + rt::str(n, 4))));
        ASSERT_TRUE(t.lock_record());
        t.put("PAIS", "FR");
        t.put("COMPRAS", 100.0 * n);
        t.put("VENTATRI", 5.0);
        t.put("ANTERTRI", 3.0);
        t.put("EJERCVEN", "2021");
        t.put("PERIOTRI", "3T");
        t.unlock();
      }
    }
  });
  // A range of 1 to 4 leaves declarant 5's operators out.
  EXPECT_TRUE(prepare(1, 4).empty());
  with_operators([&cases](rt::Table& t) {
    for (const Case& c : cases) {
      for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE("declarant " + std::to_string(c.number) + " operator " + std::to_string(n));
        ASSERT_TRUE(t.seek(rt::Value(rt::str(c.number, 3) + rt::str(n, 4))));
        // Clearing or not, the name, padded to 35, and the country stay as written.
        EXPECT_EQ(t.get("NOMBRE").text(), rt::padr("OPERADOR", 35));
        EXPECT_EQ(t.get("PAIS").text(), "FR");
        if (c.cleared)
          expect_fields(t, {{"COMPRAS", 0.0}, {"VENTATRI", 0.0}, {"ANTERTRI", 0.0}, {"EJERCVEN", "    "},
                            {"PERIOTRI", "  "}});
        else
          expect_fields(t, {{"COMPRAS", 100.0 * n}, {"VENTATRI", 5.0}, {"EJERCVEN", "2021"}, {"PERIOTRI", "3T"}});
      }
    }
  });
}

// A declarant whose record another workstation holds (its operator in the declarant's menu,
// saving the 303 of the new period) is reported and left whole; running the range again once
// it is free prepares it, with one record per key and the operator's figures kept.
TEST_F(PeriodPreparation, ADeclarantHeldElsewhereIsReportedAndPreparedByTheNextRun) {
  declarant(1, {.iva = "A"});
  declarant(5, {.retencion = "A", .iva = "A"});
  stored("IVA", "221T", "303", 5, {{"CUODEDINT", 100.0}});
  // The child process acts as a second workstation. It locks declarant 5's record, signals, and
  // waits for the parent before saving its 303 and releasing the lock. Each return code names the
  // step that failed.
  Child other([](Child& self) {
    become_other_workstation();
    rt::Table& declarants = table("EMPRESAS");
    if (!declarants.seek(rt::Value(5)) || !declarants.lock_record()) return 1;
    self.signal();
    self.wait_signal();
    // The operator saves the 303 of the new period, appended under the declarant's lock.
    rt::Table& vat = table("IVA");
    std::string record = vat.new_record({{"PERIODO", rt::Value("222T")},
                                         {"MODELO", rt::Value("303")},
                                         {"EMPRESA", rt::Value(5)},
                                         {"CUOIVA1", rt::Value(321.0)}});
    if (!vat.append_record(record)) return 2;
    vat.unlock();
    declarants.unlock();
    return 0;
  });
  // The preparation must run only after the child holds the lock; otherwise declarant 5 could be
  // prepared.
  ASSERT_TRUE(other.wait_signal());
  // Only declarant 5 is reported. Declarant 1 is prepared, and none of declarant 5's declarations
  // are created while its record is held.
  EXPECT_EQ(prepare(), std::vector<int>{5});
  EXPECT_TRUE(find("IVA", "222T", "303", 1));
  EXPECT_FALSE(find("IVA", "222T", "303", 5));
  EXPECT_FALSE(find("RETEN", "222T", "111", 5));
  // Lets the child append its 303 for 222T and unlock. finish gives its exit code, 0 when both
  // steps succeeded.
  other.signal();
  ASSERT_EQ(other.finish(), 0);

  // With the lock gone, the second run creates declarant 5's 111. It also finds the child's 303
  // already there, so exactly one 222T303 record exists, with its CUOIVA1 of 321 kept and nothing
  // carried from 221T.
  EXPECT_TRUE(prepare().empty());
  ASSERT_TRUE(find("RETEN", "222T", "111", 5));
  const std::vector<std::string> keys = keys_of("IVA");
  EXPECT_EQ(std::count(keys.begin(), keys.end(), "222T303  5"), 1);
  ASSERT_TRUE(find("IVA", "222T", "303", 5));
  expect_fields(table("IVA"), {{"CUOIVA1", 321.0}, {"COMPENANT", 0.0}});
}

// Drives the maintenance option's dialog. Keys are typed before run, and the option reads them
// while it runs.
class PeriodPreparationDialog : public PeriodPreparation {
 protected:
  // Types the two limits, each followed by Enter.
  void range(const char* from, const char* to) {
    type(from);
    press(kEnter);
    type(to);
    press(kEnter);
  }
  // After every way out of option 5, the table set must be back with SOCIE in area 6 and area 2
  // selected.
  void run() {
    run_option("5");
    EXPECT_EQ(areas().alias(6), "SOCIE");
    EXPECT_EQ(areas().selected(), 2);
  }
};

// The range 7 to 3 is refused with a message. The range 1 to 5 reaches the confirmation question,
// where + revises, and the revised range 6 to 9 contains only declarant 7.
TEST_F(PeriodPreparationDialog, ReversedLimitsAreRefusedAndTheRangeCanBeRevised) {
  declarant(3, {.retencion = "A"});
  declarant(7, {.retencion = "A"});
  type("+");  // go on past the warning
  range("7", "3");
  backend_.probe([] { EXPECT_EQ(cells(12, 2, 22), "¡ LIMITES NO VALIDOS !"); });
  range("1", "5");
  backend_.probe([] { EXPECT_NE(row(23).find("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir"), std::string::npos); });
  type("+");  // revise
  range("6", "9");
  // At the confirmation question, Enter accepts the range: + revises and - leaves.
  press(kEnter);
  run();
  EXPECT_EQ(keys_of("RETEN"), std::vector<std::string>{"222T111  7"});
}

// Three ways out: - at the warning, Esc at the range and - at the confirmation. Each must create
// nothing. A fourth, completed pass then prepares declarant 3.
TEST_F(PeriodPreparationDialog, EveryWayOutLeavesTheTablesAsTheyWere) {
  declarant(3, {.retencion = "A"});
  type("-");  // not past the warning
  run();
  type("+");
  press(kEsc);  // at the range
  run();
  type("+");
  range("1", "5");
  type("-");  // at "¿ CORRECTO ?"
  run();
  EXPECT_TRUE(keys_of("RETEN").empty());
  // After the earlier exits, the option's title is still drawn on row 3.
  backend_.probe([] { EXPECT_NE(row(3).find(" 4.5.- PREPARAR DATOS PERIODO "), std::string::npos); });
  type("+");
  range("1", "5");
  press(kEnter);
  run();
  EXPECT_EQ(keys_of("RETEN"), std::vector<std::string>{"222T111  3"});
}

// While the child holds declarant 12, the run over 0 to 50 prepares declarant 4. The closing
// screen lists 12 at row 7 and asks for the preparation to be repeated.
TEST_F(PeriodPreparationDialog, TheDeclarantsHeldElsewhereAreListedAtTheEnd) {
  declarant(4, {.retencion = "A"});
  declarant(12, {.retencion = "A"});
  Child other([](Child& self) {
    become_other_workstation();
    rt::Table& declarants = table("EMPRESAS");
    if (!declarants.seek(rt::Value(12)) || !declarants.lock_record()) return 1;
    self.signal();
    self.wait_signal();
    return 0;
  });
  ASSERT_TRUE(other.wait_signal());
  type("+");
  range("0", "50");
  press(kEnter);
  backend_.probe([] {
    EXPECT_EQ(cells(5, 2, 48), "EMPRESAS NO PREPARADAS (EN USO EN OTRO PUESTO) :");
    EXPECT_EQ(cells(7, 2, 5), " 12  ");
    EXPECT_NE(row(23).find("¡ REPITA LA PREPARACION PARA ESTAS EMPRESAS !"), std::string::npos);
  });
  // Enter dismisses the notice, so the option can finish inside run.
  press(kEnter);  // the notice read
  run();
  other.signal();
  // The child is released only after the checks made inside run, so declarant 12 stays held for
  // the whole preparation.
  ASSERT_EQ(other.finish(), 0);
  EXPECT_EQ(keys_of("RETEN"), std::vector<std::string>{"222T111  4"});
}

}  // namespace
}  // namespace taxelia::testing
