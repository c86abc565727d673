// Laying the edition kit into an office folder: new, or holding an older edition's data.
#include "edition/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "edition/kit.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;
using testing_support::TempFolder;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Every entry of a folder: a file's bytes, or "<folder>".
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = entry.is_directory() ? "<folder>" : read_file(entry.path());
  return files;
}

std::vector<std::string> field_names(const fs::path& table) {
  std::vector<std::string> names;
  const rt::Table open(table);
  for (const auto& field : open.fields()) names.push_back(field.name);
  return names;
}

std::vector<std::string> kit_field_names(const std::string& table) {
  std::vector<std::string> names;
  for (const auto& field : table_spec(table).fields) names.push_back(field.name);
  return names;
}

// A table with the given structure holding one record per text of its first field.
void make_table(const fs::path& path, const std::vector<rt::FieldSpec>& fields, const std::vector<std::string>& rows) {
  rt::Table::create(path, fields);
  rt::Table table(path, rt::Access::Exclusive);
  for (const auto& row : rows) {
    ASSERT_TRUE(table.append_blank());
    table.put(1, row);
  }
}

std::vector<std::string> first_fields(const fs::path& path) {
  std::vector<std::string> rows;
  rt::Table table(path);
  for (; !table.eof(); table.skip()) rows.push_back(rt::rtrim(table.get(1).text()));
  return rows;
}

TEST(InstallEdition, AFreshInstallationLaysTheWholeKit) {
  TempFolder root;
  const fs::path folder = root / "OFICINA/TAXEL22";
  std::string error;
  ASSERT_TRUE(install_edition(folder, error)) << error;
  std::map<std::string, std::string> want;
  for (const auto& file : kit_files()) want[file.name] = "";
  auto got = snapshot(folder);
  for (auto& [name, bytes] : got) bytes.clear();
  EXPECT_EQ(got, want);  // the kit alone: no temporary folder left behind
  EXPECT_EQ(field_names(folder / "LIQEMPRE.RES"), kit_field_names("LIQEMPRE"));
  // The numbering lock record and the lines of the edition's screens.
  EXPECT_EQ(rt::Table(folder / "LIQTEXTO.DBF").reccount(), compile_screens(embedded_screens()).size());
}

TEST(InstallEdition, OverAnOlderEditionTheOfficeDataStaysAsItWas) {
  TempFolder folder;
  // The office's data and its own files.
  make_table(folder / "LIQEMPRE.DBF", {{"NOMBRE", 'C', 30}, {"NUMERO", 'N', 3}}, {"EMPRESA UNO"});
  write_file(folder / "LIQEMPRE.NDX", "index bytes");
  write_file(folder / "LIQMEMOR.MEM", "settings bytes");
  write_file(folder / "liqarren.ant", "carry-over bytes");
  make_table(folder / "PAPEL130.DBF", table_spec("PAPEL130").fields, {"if exist 130221T.001 call papelliq"});
  // The older edition's files: a template it never used, its screen texts (under a
  // lower-case name) with their index, an internet list of a narrower structure, and what an
  // interrupted installation left.
  make_table(folder / "LIQEMPRE.RES", {{"NOMBRE", 'C', 30}}, {});
  make_table(folder / "liqtexto.dbf", {{"CLAVE", 'C', 2}, {"TEXTO", 'C', 70}}, {"1 "});
  write_file(folder / "LIQTEXTO.NDX", "old index");
  make_table(folder / "INTER130.DBF", {{"TEXTO", 'C', 20}}, {"130214T.001", "130214T.002"});
  fs::create_directory(folder / ".taxelia-kit.abc123");
  write_file(folder / ".taxelia-kit.abc123/LIQIVA.RES", "half");
  const auto before = snapshot(folder.path());

  std::string error;
  ASSERT_TRUE(install_edition(folder.path(), error)) << error;
  const auto after = snapshot(folder.path());

  for (const char* kept : {"LIQEMPRE.DBF", "LIQEMPRE.NDX", "LIQMEMOR.MEM", "liqarren.ant", "PAPEL130.DBF"})
    EXPECT_EQ(after.at(kept), before.at(kept)) << kept;
  EXPECT_EQ(field_names(folder / "LIQEMPRE.RES"), kit_field_names("LIQEMPRE"));
  EXPECT_EQ(field_names(folder / "liqtexto.dbf"), kit_field_names("LIQTEXTO"));
  EXPECT_EQ(after.count("LIQTEXTO.DBF"), 0u);  // replaced under the name it had
  EXPECT_EQ(after.count("LIQTEXTO.NDX"), 0u);  // rebuilt at the next start
  EXPECT_EQ(field_names(folder / "INTER130.DBF"), kit_field_names("INTER130"));
  EXPECT_EQ(first_fields(folder / "INTER130.DBF"), (std::vector<std::string>{"130214T.001", "130214T.002"}));
  EXPECT_EQ(after.count(".taxelia-kit.abc123"), 0u);
  for (const auto& file : kit_files())
    EXPECT_TRUE(fs::exists(rt::find_in(folder.path(), file.name))) << file.name;
  EXPECT_EQ(after.size(), kit_files().size() + 4);  // the kit, and the office's four own files

  // Installing again lays the templates anew and leaves everything else as it is.
  ASSERT_TRUE(install_edition(folder.path(), error)) << error;
  const auto again = snapshot(folder.path());
  EXPECT_EQ(again.size(), after.size());
  for (const char* kept : {"LIQEMPRE.DBF", "LIQMEMOR.MEM", "PAPEL130.DBF", "INTER130.DBF"})
    EXPECT_EQ(again.at(kept), after.at(kept)) << kept;
}

// A workstation running the program keeps LIQTEXTO open, a batch keeps its list open and the
// start-of-edition migration the templates: the installation waits for them to end, and
// changes nothing meanwhile.
TEST(InstallEdition, RefusesWhileTheProgramUsesTheFolder) {
  for (const char* open_table : {"LIQTEXTO.DBF", "INTER303.DBF", "LIQ390.RES"}) {
    TempFolder folder;
    std::string error;
    ASSERT_TRUE(install_edition(folder.path(), error)) << error;
    const auto before = snapshot(folder.path());
    const rt::Table in_use(folder / open_table, rt::Access::Shared);
    EXPECT_FALSE(install_edition(folder.path(), error));
    EXPECT_NE(error.find(open_table), std::string::npos) << error;
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_EQ(snapshot(folder.path()), before);
  }
}

TEST(InstallEdition, ADamagedBatchListStopsTheInstallationAndIsKept) {
  TempFolder folder;
  write_file(folder / "PAPEL111.DBF", "not a table");
  const auto before = snapshot(folder.path());
  std::string error;
  EXPECT_FALSE(install_edition(folder.path(), error));
  EXPECT_NE(error.find("PAPEL111.DBF"), std::string::npos) << error;
  EXPECT_NE(error.find("repair or remove"), std::string::npos) << error;
  EXPECT_EQ(snapshot(folder.path()), before);
}

TEST(InstallEdition, AFileInPlaceOfTheFolderIsRefused) {
  TempFolder root;
  write_file(root / "TAXEL22", "a file");
  std::string error;
  EXPECT_FALSE(install_edition(root / "TAXEL22", error));
  EXPECT_NE(error.find("TAXEL22"), std::string::npos) << error;
  EXPECT_EQ(read_file(root / "TAXEL22"), "a file");
}

}  // namespace
}  // namespace taxelia
