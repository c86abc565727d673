// The withholding returns' entry screens on an office folder: a 111 entered with keys and
// stored, the 19 % proposal of the 115 and 123 and its overwrite rule, and each letter's title
// and period.
#include "models/withholding/withholding.h"

#include <gtest/gtest.h>

#include <map>

#include "edition/table_registry.h"
#include "runtime/form/picture.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "shell/picker_fixture.h"
#include "support/declaration_records.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kPgDn;
using rt::key::kUp;

constexpr int kDeclarant = 5;

class WithholdingTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMODEL", "A");
    vars().set("MMEMDOS", "+");  // the default setting: tables not forced to disk after saving
  }
};

TEST_F(WithholdingTest, A111ForTheFirstQuarterIsEnteredAndStored) {
  keys("+");                      // revise the new declaration
  keys("3|1000|150|>");           // work income in money; in kind left at zero
  keys("1|2000|300|>");           // economic activities in money
  keys(">>>");                    // prizes, forest gains, image rights
  keys("1234567890123");          // the earlier return's receipt fills its field
  keys("50||");                   // its payment; the declarant's account proposed and kept
  keys("abc123|");                // the electronic code asked for a complementary return
  backend_.probe([this] {
    EXPECT_EQ(cells(3, 8, 51), "RETENCIONES IRPF (111: TRABAJ.,ACT.ECO. TRIMESTRAL)");
    EXPECT_EQ(cells(3, 63, 15), "PERIODO : 1T/22");
    EXPECT_EQ(cells(19, 65, 12), "      450.00");  // the nine withholdings
    EXPECT_EQ(cells(21, 65, 12), "      400.00");  // less the earlier payment
    EXPECT_EQ(vars().number("MSUMRETEN"), 450);
  });
  keys("|+-");  // accepted, finished, left pending
  M111();

  const std::map<std::string, rt::Value> expected = {
      {"PERIODO", rt::Value("221T")},
      {"MODELO", rt::Value("111")},
      {"EMPRESA", rt::Value(kDeclarant)},
      {"ESTADO", rt::Value("- ")},
      {"TRADINSUJ", rt::Value(3)},
      {"TRADINBAS", rt::Value(1000)},
      {"TRADINRET", rt::Value(150)},
      {"PRODINSUJ", rt::Value(1)},
      {"PRODINBAS", rt::Value(2000)},
      {"PRODINRET", rt::Value(300)},
      {"INGCOMPLE", rt::Value(50)},
      {"NUMEROING", rt::Value("1234567890123")},
      {"CODIGOELE", rt::Value(rt::padr("ABC123", 16))},
      {"BANCO", rt::Value("1220381234561234567890")},
  };
  rt::Table record(office_.folder() / "LIQRETEN.DBF");  // read as another workstation would
  record.go_top();
  ASSERT_EQ(record.reccount(), 1u);
  for (const rt::FieldSpec& field : table_spec("LIQRETEN").fields) {
    SCOPED_TRACE(field.name);
    const auto it = expected.find(field.name);
    if (it != expected.end())
      EXPECT_EQ(record.get(field.name), it->second);
    else if (field.type == 'N')
      EXPECT_EQ(record.get(field.name).number(), 0);
    else
      EXPECT_TRUE(rt::is_blank(record.get(field.name).text()));
  }
}

TEST_F(WithholdingTest, LeavingTheBaseProposesNineteenPercentOverWhateverWasThere) {
  const struct {
    const char* name;
    void (*routine)();
    const char* keys;  // from "+" at "¿ CORRECTO ?" to the end of the editing pass
    double withholding;
    int withholding_row;
    std::vector<std::pair<int, std::string>> totals;  // row and text at column 65
  } cases[] = {
      {"115: proposed", M115, "+1|1000|||||", 190, 12, {{16, "      190.00"}}},
      {"115: a changed withholding stays", M115, "+1|1000|185||||", 185, 12, {{16, "      185.00"}}},
      {"115: leaving the base again proposes anew", M115, "+1|1000|185^|||||", 190, 12, {{16, "      190.00"}}},
      {"115: rounded half away from zero", M115, "+1|2.5|||||", 0.48, 12, {{16, "        0.48"}}},
      {"115: an earlier payment is subtracted", M115, "+1|1000|||40||", 190, 12, {{16, "      150.00"}}},
      {"123: proposed, regularisation added, earlier payment subtracted", M123, "+1|1000||500|10||100||",
       190, 11, {{16, "      200.00"}, {18, "      100.00"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    keys(c.keys);
    backend_.probe([&] {
      EXPECT_EQ(cells(c.withholding_row, 65, 12), rt::transform(rt::Value(c.withholding), "9,999,999.99"));
      for (const auto& [row, text] : c.totals) EXPECT_EQ(cells(row, 65, 12), text);
      EXPECT_EQ(vars().number("MTRADINRET"), c.withholding);
    });
    keys("-");  // changes discarded: every case starts from a new declaration
    c.routine();
  }
}

TEST_F(WithholdingTest, TheStoredWithholdingIsShownAndKeptUnlessTheBaseIsLeft) {
  add_declaration(table("RETEN"), "221T", "115", kDeclarant, {{"TRADINBAS", 1000}, {"TRADINRET", 185}});
  vars().set("MMODEL", "C");
  backend_.probe([this] { EXPECT_EQ(cells(12, 65, 12), "      185.00"); });  // display pass
  keys("+>");  // editing: the read ended on the count, the base never left
  backend_.probe([this] { EXPECT_EQ(cells(16, 65, 12), "      185.00"); });
  keys(">");
  backend_.probe([] { EXPECT_EQ(vars().number("MTRADINRET"), 185); });
  keys("-");
  M115();
}

TEST_F(WithholdingTest, EachLetterHasItsTitleAndPeriod) {
  vars().set("MMEMMES", "03");
  const struct {
    const char* letter;
    void (*routine)();
    const char* model;
    const char* period;
    const char* title;
  } cases[] = {
      {"A", M111, "111", "221T", "RETENCIONES IRPF (111: TRABAJ.,ACT.ECO. TRIMESTRAL)"},
      {"B", M111, "111", "2203", "RETENCIONES IRPF (111: TRABAJ.,ACT.ECO.    MENSUAL)"},
      {"C", M115, "115", "221T", "RETENCIONES IRPF (115: ARRENDAMIENTOS DE INMUEBLES)"},
      {"D", M115, "115", "2203", "RETENCIONES IRPF (115: ARREND.INMUEBLES GRAN EMPRESA)"},
      {"E", M123, "123", "221T", "RETENCIONES IRPF (123: CAPITAL MOBILIARIO)"},
      {"F", M123, "123", "2203", "RETENCIONES IRPF (123: CAPITAL MOBILIARIO GRAN EMPRESA)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    vars().set("MMODEL", c.letter);
    const std::string title = c.title;
    backend_.probe([title] { EXPECT_EQ(cells(3, 8, title.size()), title); });
    press(kEnter);  // accepted as shown: nothing written
    c.routine();
    EXPECT_EQ(vars().text("MMODELO"), c.model);
    EXPECT_EQ(vars().text("MPERIODO"), c.period);
  }
}

}  // namespace
}  // namespace taxelia::testing
