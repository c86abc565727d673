// The batch preparation of the withholding returns: the bridge files and the command file of a
// plain-paper batch, the internet files and their list, and the deletion of a previous batch's
// files, which never reaches a name the batches do not write.
#include "output/batch_members.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/program_globals.h"
#include "shell/locking.h"
#include "support/office.h"
#include "support/file_bytes.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;
using testing_support::file_bytes;
constexpr int kDeclarationArea = 3;

class BatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    auto& v = rt::globals();
    v.set("MMEMEJER", "22");
    v.set("MPERIODO", "221T");
    v.set("MMODELO", "123");
    v.set("MAREA", kDeclarationArea);
    v.set("M_COPIA", " ");
    v.set("M_COPIA_P", "S");
    rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });
    for (int number : {1, 4, 9}) add(number);
  }
  void TearDown() override {
    rt::printer().set_resolver([](std::string_view name) { return fs::path(name); });
  }

  static void add(int number) {
    rt::Table& declarants = *areas().table(2);
    ASSERT_TRUE(declarants.append_blank());
    declarants.put("NUMERO", number);
    declarants.put("NIF", "B1234567" + std::to_string(number));
    declarants.put("NOMBRE", "DECLARANTE " + std::to_string(number) + " SL");
    declarants.unlock();
    rt::Table& declarations = *areas().table(kDeclarationArea);
    ASSERT_TRUE(declarations.append_blank());
    declarations.put("PERIODO", "221T");
    declarations.put("MODELO", "123");
    declarations.put("EMPRESA", number);
    declarations.put("TRADINSUJ", 1);
    declarations.put("TRADINBAS", 100 * number);
    declarations.put("TRADINRET", 19 * number);
    declarations.put("ESTADO", "- ");
    declarations.unlock();
  }

  // Runs a batch of the given declarants through the 123 member, as the print menu does.
  void batch(const std::vector<int>& numbers, bool internet, const char* renew = " ") {
    auto& v = rt::globals();
    v.set("MINTERNET", internet ? "+" : "-");
    v.set("M_COPIA", renew);
    v.set("MCANTIDAD", static_cast<double>(numbers.size()));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
      v.set("MCANTIDEC", static_cast<double>(i));
      v.set("MNUMERO", numbers[i]);
      ASSERT_TRUE(areas().table(2)->seek(rt::Value(numbers[i])));
      position_declaration(numbers[i]);
      ASSERT_EQ(F_PAPEL("123"), BatchMember::Written);
    }
  }
  static void position_declaration(int number) {
    rt::Table& t = *areas().table(kDeclarationArea);
    for (t.go_top(); !t.eof(); t.skip(1))
      if (t.get("EMPRESA").number() == number) return;
  }
  // Puts lines into a list table, as an earlier batch (or a damaged file) left them.
  static void list_lines(const std::string& table, const std::vector<std::string>& lines) {
    rt::Table list(rt::dos_path(table + ".DBF"), rt::Access::Exclusive);
    for (const std::string& line : lines) {
      list.append_blank();
      list.put("TEXTO", rt::Value(line));
    }
  }
  static std::vector<std::string> lines_of(const std::string& table) {
    rt::Table list(rt::dos_path(table + ".DBF"));
    std::vector<std::string> lines;
    for (list.go_top(); !list.eof(); list.skip(1)) lines.push_back(rt::rtrim(list.get("TEXTO").text()));
    return lines;
  }
  fs::path folder() const { return office_.folder(); }
  fs::path agency(const std::string& name) const { return office_.root() / "AEAT" / "123" / name; }

  testing_support::Office office_;
};

TEST_F(BatchTest, PlainPaperBatchWritesBridgeFilesAndTheCommandFile) {
  batch({1, 4, 9}, false);

  std::string expected;
  for (const char* number : {"001", "004", "009"}) {
    const std::string bridge = std::string("123221T.") + number;
    const std::string bytes = file_bytes(folder() / bridge);
    EXPECT_TRUE(bytes.starts_with("12301 <AUX>")) << bridge;
    EXPECT_EQ(bytes.size(), 6u + 311 + 500) << bridge;
    expected += rt::padr("if exist " + bridge + " call papelliq 123 221T " + number + " S", 80) + "\r\n";
  }
  EXPECT_EQ(file_bytes(folder() / "PAPEL123.BAT"), expected + "\x1A");
  EXPECT_TRUE(fs::exists(folder() / "PAPEL123.BAN"));
  EXPECT_EQ(areas().table(10), nullptr);  // the list is closed after the last declaration

  // The next batch deletes the bridge files of this one, and only the names a batch writes.
  list_lines("PAPEL123", {"if exist LIQTEXTO.DBF call papelliq 123 221T 001 S"});
  batch({4}, false);
  EXPECT_FALSE(fs::exists(folder() / "123221T.001"));
  EXPECT_FALSE(fs::exists(folder() / "123221T.009"));
  EXPECT_TRUE(fs::exists(folder() / "123221T.004"));  // written again by this batch
  EXPECT_TRUE(fs::exists(folder() / "LIQTEXTO.DBF"));
  EXPECT_EQ(lines_of("PAPEL123"), std::vector<std::string>{"if exist 123221T.004 call papelliq 123 221T 004 S"});
}

TEST_F(BatchTest, InternetBatchWritesEnvelopedFilesAndKeepsOrRenewsItsList) {
  batch({1, 4}, true);
  for (const char* name : {"123221T.001", "123221T.004"}) {
    const std::string bytes = file_bytes(agency(name));
    EXPECT_TRUE(bytes.starts_with("<T123020221T0000><AUX>")) << name;
    EXPECT_TRUE(bytes.ends_with("</T12301000></T123020221T0000>")) << name;
    EXPECT_EQ(bytes.size(), 17u + 311 + 500 + 18) << name;
  }
  batch({9}, true);  // without "+": the earlier names stay in the list
  EXPECT_EQ(lines_of("INTER123"), (std::vector<std::string>{"123221T.001", "123221T.004", "123221T.009"}));

  std::ofstream(office_.root() / "AEAT" / "KEEP.DAT") << "x";
  list_lines("INTER123", {"../KEEP.DAT", "123221T.00X"});
  batch({4}, true, "+");  // with "+": the listed files go, the list starts anew
  EXPECT_FALSE(fs::exists(agency("123221T.001")));
  EXPECT_FALSE(fs::exists(agency("123221T.009")));
  EXPECT_TRUE(fs::exists(agency("123221T.004")));
  EXPECT_TRUE(fs::exists(office_.root() / "AEAT" / "KEEP.DAT"));
  EXPECT_EQ(lines_of("INTER123"), std::vector<std::string>{"123221T.004"});
}

TEST(BatchFileNames, OnlyTheFormTheBatchesWriteIsAccepted) {
  const struct {
    const char* name;
    bool accepted;
  } cases[] = {
      {"130221T.005", true},  {"1302201.005", true},  {"390 22  .005", false}, {"39022  .005", false},
      {"130221t.005", false}, {"131221T.005", false}, {"130221T.05", false},   {"130221T.00A", false},
      {"130../..005", false}, {"130221T/005", false}, {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_batch_file_name(c.name, "130"), c.accepted) << c.name;
  EXPECT_TRUE(is_batch_file_name("3902022.005", "390"));
  EXPECT_TRUE(is_batch_file_name("39022  .005", "390"));
}

}  // namespace
}  // namespace taxelia
