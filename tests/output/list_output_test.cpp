// A list model's record file produced for one declarant at once or in a batch: the internet
// file and the file for the agency's import program are named by the year and hold the records
// alone, and the batch's counting pass shows the sheets of the paper forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/model_families.h"
#include "output/list_file.h"
#include "output/print_menu.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/table_set.h"
#include "support/declaration_records.h"
#include "support/direct_output_fixture.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::file_bytes;

constexpr int kDeclarationArea = 5;  // LIQIVA
constexpr std::size_t kLength = 20;

// Declarant record: "1", the support letter and the number of lines written; one detail record
// per third party of the declarant: "2" and its name.
const ListFileLayout* small_layout() {
  static const ListFileLayout layout = checked(
      {.model = "347",
       .length = kLength,
       .declarant = {tag("1"),
                     computed_text("SOPORTE", 1, [](const RecordContext&) { return std::string(rt::globals().text("MINTERNET") == "+" ? "T" : "P"); }),
                     tally_count("TERCEROS", 3), filler(kLength - 5)},
       .details = {{.walk = {.alias = "TERCE",
                             .from = [](const RecordContext&) { return std::string("  5"); },
                             .within = [](const rt::Table& line) { return line.number("NUMEMPRE") == 5; },
                             .filter = [](const rt::Table& line) { return line.number("NUMERO") > 0; }},
                    .pieces = {tag("2"), text_field("NOMBRE", kLength - 1)}}}});
  return &layout;
}

class ListOutputTest : public DirectOutputFixture {
 protected:
  void SetUp() override {
    DirectOutputFixture::SetUp();
    std::vector<ModelEntry> entries = catalogue().entries();
    for (ModelEntry& model : entries) {
      if (model.code != "347") continue;
      model.record_file = small_layout;
      model.outputs.before_list_file = [] { ++totals_worked_out; };
      model.hooks.sheets = [] { return std::vector<int>{2, 1}; };
      model.hooks.sheet_counts = [](int declarations, std::span<const int> sheets) {
        return "  " + std::to_string(declarations) + " / " + std::to_string(sheets[0]) + " / " + std::to_string(sheets[1]);
      };
    }
    catalogue().clear();
    catalogue().add(entries);
    open_in_area(6, "LIQTERCE", "TERCE");
    rt::Table& parties = table("TERCE");
    for (const auto& [number, name] : std::vector<std::pair<int, const char*>>{{0, "RECIBO"}, {1, "ALFA SL"}, {2, "BETA SA"}}) {
      ASSERT_TRUE(parties.append_blank());
      parties.put("NUMEMPRE", kDeclarant);
      parties.put("NUMERO", number);
      parties.put("NOMBRE", name);
      parties.unlock();
    }
    add_declaration(table("IVA"), "22  ", "347", kDeclarant, {{"ESTADO", "- "}});
    table("IVA").go_top();
    vars().set("MMODELO", "347");
    vars().set("MPERIODO", "22  ");
    areas().select(kDeclarationArea);
  }
  void TearDown() override {
    register_models();
    DirectOutputFixture::TearDown();
  }
  static std::string expected(char support) {
    return "1" + std::string(1, support) + "002" + std::string(kLength - 5, ' ') + "\r\n" + "2ALFA SL" +
           std::string(kLength - 8, ' ') + "\r\n" + "2BETA SA" + std::string(kLength - 8, ' ') + "\r\n";
  }
  static inline int totals_worked_out = 0;
};

TEST_F(ListOutputTest, TheImportFileGoesUnderTheEditionsFolderAndTheInternetFileUnderTheAgencys) {
  vars().set("MIMPRESO", "I");
  backend_.probe([] {
    EXPECT_NE(row(3).find(" 1.x.I.- PREPARACION FICHERO BOE : MODELO 347 "), std::string::npos);
    EXPECT_EQ(cells(8, 10, 50), "con nombre 3472022.005 que podrá imprimir desde el");
    EXPECT_EQ(cells(14, 10, 48), "\\Taxel22\\Boe347 del disco servidor del programa.");
  });
  keys("|+");  // prepared, marked printed
  table("IVA").lock_record();  // as the finishing question leaves it
  IMPDIREC();
  EXPECT_EQ(file_bytes(office_.root() / "TAXEL22" / "BOE347" / "3472022.005"), expected('P'));
  EXPECT_EQ(state_of("IVA", "347"), "+ ");
  EXPECT_EQ(totals_worked_out, 1);

  vars().set("MIMPRESO", "P");
  vars().set("MMODELO", "347");
  backend_.probe([] {
    EXPECT_NE(row(3).find(" 1.x.I.- PREPARACION FICHERO INTERNET : MODELO 347 "), std::string::npos);
    EXPECT_EQ(cells(7, 10, 53), "\\Aeat\\347\\3472022.005 del disco servidor del programa");
  });
  keys("|-");
  IMPDIREC();
  table("IVA").unlock();
  EXPECT_EQ(file_bytes(agency_file("347", "2022")), expected('T'));
  EXPECT_EQ(state_of("IVA", "347"), "- ");

  // The batch writes the same file, with no envelope.
  fs::remove(agency_file("347", "2022"));
  ASSERT_TRUE(batch_member("347", "22  ", kDeclarationArea));
  EXPECT_EQ(file_bytes(agency_file("347", "2022")), expected('T'));
}

TEST_F(ListOutputTest, TheBatchsCountingPassShowsTheSheetsOfTheModelsForms) {
  declarant({{"CARACTER", "  "}});  // free to be taken into a batch
  vars().set("MMEMTRIM", "4T");       // the annual returns are filed at the year's end
  vars().set("MMEMMES", "12");
  keys("6347||");                   // internet files of the 347, every declarant
  backend_.probe([] { EXPECT_EQ(cells(23, 2, 11), "  1 / 2 / 1"); });
  press(rt::key::kEsc);  // nothing produced
  keys("--");
  LIQIMPRE();
  EXPECT_FALSE(fs::exists(agency_file("347", "2022")));
}

}  // namespace
}  // namespace taxelia::testing
