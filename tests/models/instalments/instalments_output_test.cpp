// From entry to filed file: a declarant filing 130, 131 and 202 enters its returns from the
// declaration menu, finishes each one and has it prepared at once; a batch writes the same
// files; and a plain-paper batch of 130s is printed through papelliq.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "declarants/declaration_menu.h"
#include "output/batch_members.h"
#include "runtime/text/cp850.h"
#include "shell/menus.h"
#include "support/direct_output_fixture.h"
#include "support/file_bytes.h"
#include "support/record_fields.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::file_bytes;
using testing_support::record_fields::amount;

const std::string kAccount = "1220381234561234567890";

// Declarant 5 pays instalments of income tax (130, 131) and of corporate tax (202).
class InstalmentOutputTest : public DirectOutputFixture {
 protected:
  void SetUp() override {
    DirectOutputFixture::SetUp();
    declarant({{"NIF", "B12345674"}, {"FRACCIONA", "AB"}, {"SOCIEDAD", "A"}, {"CNAE", "4321"}});
    vars().set("MFRACCIONA", "AB");
    vars().set("MSOCIEDAD", "A");
  }
};

TEST_F(InstalmentOutputTest, EachReturnIsEnteredFiledAtOnceAndTheBatchWritesTheSameFile) {
  keys("4");
  // 130: income and expenses, earlier instalments and withholdings; no farming, no reduction.
  keys("+10000|4000||500|100||>>");
  backend_.probe([] {
    EXPECT_EQ(cells(8, 65, 12), "    1,200.00");
    EXPECT_EQ(cells(11, 65, 12), "      600.00");
    EXPECT_EQ(cells(21, 65, 12), "      600.00");
  });
  keys("|+P|+");
  // 131: one activity with no employees (2 %), the other lines left without a heading.
  keys("+7212|10000|0||||||>>>>");
  backend_.probe([] {
    EXPECT_EQ(cells(6, 60, 1), "2");
    EXPECT_EQ(cells(6, 65, 12), "      200.00");
    EXPECT_EQ(cells(21, 65, 12), "      200.00");
  });
  keys("|+P|+");
  keys("6");
  // 202: 18 % of a base, and 25 % of a result less the tax losses offset.
  keys("+||10000||100000||10000|25>>");  // two digits leave the percentage
  backend_.probe([] {
    EXPECT_EQ(cells(7, 65, 12), "    1,800.00");
    EXPECT_EQ(cells(12, 34, 12), "   90,000.00");  // 100,000.00 - 10,000.00
    EXPECT_EQ(cells(12, 65, 12), "   22,500.00");
    EXPECT_EQ(cells(21, 65, 12), "   24,300.00");
    EXPECT_EQ(cells(23, 4, 12), "CUENTA IBAN ");  // something to pay: the account is asked
  });
  keys("||+P|+");
  keys("-");
  LIQENTRA();

  const struct {
    const char* model;
    const char* period;
    const char* alias;
    std::size_t pages_length;
    std::vector<std::pair<std::size_t, std::string>> boxes;  // 1-based position in the pages
  } cases[] = {
      {"130", "221T", "FRACC", 600,
       {{1, "<T13001000> UB12345674DECLARANTE CINCO SL"}, {109, amount("1000000")}, {211, amount("60000")},
        {415, amount("60000")}, {446, "ES" + kAccount}}},
      {"131", "221T", "FRACC", 751,
       {{1, "<T13101000> UB12345674"}, {109, "7212" + amount("1000000") + "00200" + amount("20000")},
        {562, amount("20000") + "ES" + kAccount}}},
      {"202", "221P", "SOCIE", 1400,
       {{1, "<T20201000> UB12345674DECLARANTE CINCO SL"}, {109, "01012022" "4321"},
        {355, amount("1000000")}, {406, amount("9000000") + "02500"}, {496, amount("2250000")},
        {701, "<T20202000>"}, {700 + 541, "ES" + kAccount}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.model);
    const std::string model = c.model, period = c.period;
    const fs::path file = agency_file(model, period);
    const std::string bytes = file_bytes(file);
    const std::string open = "<T" + model + "020" + period + "0000>";
    ASSERT_EQ(bytes.size(), 2 * open.size() + 1 + 311 + c.pages_length);
    EXPECT_TRUE(bytes.starts_with(open + "<AUX>"));
    EXPECT_TRUE(bytes.ends_with("</T" + model + "020" + period + "0000>"));
    const std::string pages = bytes.substr(open.size() + 311, c.pages_length);
    for (const auto& [position, content] : c.boxes) EXPECT_EQ(pages.substr(position - 1, content.size()), content);
    EXPECT_EQ(state_of(c.alias, model), "+ ");

    // The internet batch of the print menu writes the same file.
    fs::remove(file);
    rt::Table& declarations = table(c.alias);
    declarations.go_top();
    while (!declarations.eof() && declarations.get("MODELO").text() != model) declarations.skip(1);
    ASSERT_TRUE(batch_member(model, period, model == "202" ? 6 : 4));
    EXPECT_EQ(file_bytes(file), bytes);
  }
}

// A plain-paper batch of three 130s, printed by papelliq as the launcher runs the command file.
TEST_F(InstalmentOutputTest, APlainPaperBatchOf130sIsPrintedThroughPapelliq) {
  const char* bin = std::getenv("TAXELIA_BIN");
  if (bin == nullptr) GTEST_SKIP() << "TAXELIA_BIN names the folder of papelliq";
  for (int number : {1, 4, 9}) {
    add_declarant(number, "DECLARANTE " + std::to_string(number) + " SL");
    rt::Table& declarations = table("FRACC");
    ASSERT_TRUE(declarations.append_blank());
    declarations.put("PERIODO", "221T");
    declarations.put("MODELO", "130");
    declarations.put("EMPRESA", number);
    declarations.put("INGRESOS", 1000 * number);
    declarations.put("COEFICI", 200 * number);
    declarations.put("CUOTAEMP", 200 * number);
    declarations.put("INGRESO", 200 * number);
    declarations.put("ESTADO", "- ");
    declarations.unlock();
  }
  rt::Table& declarants = table("EMPRESAS");
  for (int number : {1, 4, 9}) {
    ASSERT_TRUE(declarants.seek(rt::Value(number)));
    declarants.lock_record();
    declarants.put("NIF", "B1234567" + std::to_string(number));
    declarants.unlock();
  }
  vars().set("MPERIODO", "221T");
  vars().set("MAREA", 4);
  vars().set("MINTERNET", "-");
  vars().set("M_COPIA_P", "S");
  vars().set("MCANTIDAD", 3);
  rt::Table& declarations = table("FRACC");
  int position = 0;
  for (declarations.go_top(); !declarations.eof(); declarations.skip(1), ++position) {
    const int number = static_cast<int>(declarations.get("EMPRESA").number());
    ASSERT_TRUE(declarants.seek(rt::Value(number)));
    vars().set("MNUMERO", number);
    vars().set("MCANTIDEC", position);
    ASSERT_EQ(F_PAPEL("130"), BatchMember::Written);
  }
  const std::string commands = file_bytes(office_.folder() / "PAPEL130.BAT");
  EXPECT_TRUE(commands.starts_with("if exist 130221T.001 call papelliq 130 221T 001 S")) << commands;

  const fs::path printed = office_.root() / "printed";
  const fs::path print = office_.root() / "print.sh";
  std::ofstream(print) << "#!/bin/sh\ncat \"$1\" >> " << printed.string() << "\n";
  fs::permissions(print, fs::perms::owner_all);
  for (const char* number : {"001", "004", "009"}) {
    const std::string command = "cd " + office_.folder().string() + " && TAXELIA_PRINT_COMMAND=" + print.string() +
                                " " + bin + "/papelliq 130 221T " + number + " N";
    EXPECT_EQ(std::system(command.c_str()), 0) << number;
    EXPECT_FALSE(fs::exists(office_.folder() / "PDF" / ("130ERROR." + std::string(number))));
  }
  const std::string pages = file_bytes(printed);  // UTF-8, as print systems take it
  for (const std::string line :
       {"Declarante: NIF B12345674  DECLARANTE 4 SL", "[04] 20 % del rendimiento neto .....................",
        "[19] Resultado de la autoliquidación ................                 1.800,00"})
    EXPECT_NE(pages.find(line), std::string::npos) << line;

  // A bridge file cut short is not printed; its reasons go to the model's error file.
  fs::resize_file(office_.folder() / "130221T.009", 100);
  const std::string command = "cd " + office_.folder().string() + " && " + bin + "/papelliq 130 221T 009 N >/dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
  EXPECT_TRUE(fs::exists(office_.folder() / "PDF" / "130ERROR.009"));
}

}  // namespace
}  // namespace taxelia::testing
