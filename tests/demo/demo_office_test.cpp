// The demo office: twenty declarants with valid identifiers and every obligation letter
// between them, the withholding returns of the current period in every state, earlier ones
// printed, indexes ready; a folder already in use is never written over.
#include "demo/demo_office.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "edition/table_registry.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "shell/tax_id_rules.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

// Opens a table of the laid office from its registry structure and attaches only the first index
// of its spec, so seek and the go_top/skip walk follow that index; the caller owns the returned
// table and it closes when the pointer goes.
std::unique_ptr<rt::Table> open_table(const fs::path& folder, std::string_view name) {
  const TableSpec& spec = table_spec(name);
  auto t = std::make_unique<rt::Table>(folder / (spec.name + ".DBF"));
  t->add_index(folder / spec.indexes.front().file, spec.indexes.front().expression);
  return t;
}

TEST(DemoOffice, DeclarantsHoldEveryLetterAndDeclarationsEveryState) {
  testing_support::TempFolder root("demo");
  const fs::path folder = root.path() / "TAXEL22";
  std::string error;
  // The empty options ask for the default laying, which must give the twenty declarants counted
  // below.
  ASSERT_TRUE(lay_demo_office(folder, {}, error)) << error;

  const auto table = open_table(folder, "LIQEMPRE");
  rt::Table& declarants = *table;
  std::map<std::string, std::set<char>> letters;
  std::set<bool> persons;
  int count = 0;
  // count is advanced together with skip, so on each record it is the zero-based place in the
  // walk: the third record must hold NUMERO 3.
  for (declarants.go_top(); !declarants.eof(); declarants.skip(), ++count) {
    EXPECT_EQ(declarants.get("NUMERO").number(), count + 1);
    const std::string id = declarants.get("NIF").text();
    EXPECT_TRUE(check_tax_id(id).accepted) << id;
    // JURIDICA "+" marks a legal person, and the identifier's form must agree: a natural-person
    // identifier exactly when the flag is not set.
    const bool legal = declarants.get("JURIDICA").text() == "+";
    EXPECT_EQ(is_natural_person_id(id), !legal) << id;
    // Both flag values end up in the set only if both kinds of declarant were laid, which the size
    // check of 2 below requires.
    persons.insert(legal);
    for (const char* field : {"RETENCION", "FRACCIONA", "IVA", "SOCIEDAD"})
      for (char c : rt::rtrim(declarants.get(field).text())) letters[field].insert(c);
  }
  EXPECT_EQ(count, 20);
  EXPECT_EQ(persons.size(), 2u);
  const std::map<std::string, std::set<char>> every = {{"RETENCION", {'A', 'B', 'C', 'D', 'E', 'F'}},
                                                       {"FRACCIONA", {'A', 'B'}},
                                                       {"IVA", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}},
                                                       {"SOCIEDAD", {'A'}}};
  // Comparing whole sets needs each listed letter to appear on some declarant and no other letter
  // anywhere, e.g. IVA covers A to H.
  EXPECT_EQ(letters, every);

  const auto returns = open_table(folder, "LIQRETEN");
  rt::Table& withholding = *returns;
  std::map<std::string, std::set<std::string>> current_states;  // by model
  for (withholding.go_top(); !withholding.eof(); withholding.skip()) {
    const std::string period = withholding.get("PERIODO").text();
    const std::string state = withholding.get("ESTADO").text();
    // Only the periods "224T" and "2212" count as current; a return of any other period must be
    // stored as "+ ".
    if (period == "224T" || period == "2212")
      current_states[withholding.get("MODELO").text()].insert(state);
    else
      EXPECT_EQ(state, "+ ") << period;
  }
  // Each of the three models must show all three states "  ", "- " and "+ " among its current
  // returns.
  for (const char* model : {"111", "115", "123"})
    EXPECT_EQ(current_states[model], (std::set<std::string>{"  ", "- ", "+ "})) << model;
  // The key joins period, model and rt::str(1,3) for declarant 1; the seek succeeding shows the
  // index was laid with the table and is up to date.
  EXPECT_TRUE(withholding.seek(rt::Value(std::string("224T111") + rt::str(1, 3))));
}

TEST(DemoOffice, AFolderInUseIsRefusedUntouched) {
  testing_support::TempFolder root("demo");
  const fs::path folder = root.path() / "TAXEL22";
  // The folder already holds a file, so it counts as in use and must be refused.
  fs::create_directories(folder);
  std::ofstream(folder / "LIQEMPRE.DBF") << "client data";
  std::string error;
  EXPECT_FALSE(lay_demo_office(folder, {}, error));
  EXPECT_NE(error.find("not empty"), std::string::npos) << error;
  // Asking for 999 declarants is refused as well, and the target folder must not even be created.
  EXPECT_FALSE(lay_demo_office(root.path() / "OTRA", {.declarants = 999}, error));
  // Exactly one entry remains: the planted file, so the refused laying wrote nothing beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
  EXPECT_FALSE(fs::exists(root.path() / "OTRA"));
}

// A laying that was stopped left its hidden folder beside the office and no office: the next
// laying removes it and lays the office whole; nothing is left beside it.
TEST(DemoOffice, ALayingThatWasStoppedIsDoneAgain) {
  testing_support::TempFolder root("demo");
  // A child that exits at once and is reaped leaves a process id that no longer runs, so a hidden
  // folder named after it looks left by a stopped laying.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  // The hidden folder is named "." plus the office folder's name, ".demo-" and that process id.
  const fs::path stopped = root.path() / (".TAXEL22.demo-" + std::to_string(gone));
  fs::create_directories(stopped);
  std::ofstream(stopped / "LIQEMPRE.DBF") << "half";
  std::string error;
  ASSERT_TRUE(lay_demo_office(root.path() / "TAXEL22", {.declarants = 3}, error)) << error;
  // One entry only: the stale hidden folder is gone and the new laying left none of its own.
  EXPECT_EQ(std::distance(fs::directory_iterator(root.path()), {}), 1) << "only the office";
  // Three records, as requested, show the table was laid anew rather than kept from the "half"
  // file.
  EXPECT_EQ(open_table(root.path() / "TAXEL22", "LIQEMPRE")->reccount(), 3u);
}

}  // namespace
}  // namespace taxelia
