// The generator of the edition kit.
#include "edition/kit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "edition/settings_template.h"
#include "runtime/memfile/memfile.h"
#include "runtime/table/error.h"
#include "runtime/table/table.h"
#include "support/temp_folder.h"

namespace taxelia {

// Defined by the build from the fixture screen files; write_kit takes these as the screens for
// LIQTEXTO.
const std::vector<ScreenSource>& fixture_screens();

namespace {

namespace fs = std::filesystem;

// Only names are gathered, so the check below sees which files exist, not their bytes.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

TEST(EditionKit, ListsATemplateForEveryDataTableAndEveryOtherTableAsItself) {
  std::set<std::string> names;
  for (const auto& file : kit_files()) {
    // insert returns false for a name already seen, so each kit file name must be unique.
    EXPECT_TRUE(names.insert(file.name).second) << file.name;
    // The settings template has no table structure, so the table checks do not apply to it.
    if (file.part == KitPart::SettingsTemplate) continue;
    ASSERT_NE(file.table, nullptr) << file.name;
    // A data table ships as a .RES template, every other table as its own .DBF; the role check
    // below ties the two together.
    const std::string extension = file.part == KitPart::TableTemplate ? ".RES" : ".DBF";
    EXPECT_EQ(file.name, file.table->name + extension);
    EXPECT_EQ(file.part == KitPart::TableTemplate, file.table->role == TableRole::Data) << file.name;
  }
  // One file per edition table plus the single settings template LIQMEMOR.RES.
  EXPECT_EQ(names.size(), edition_tables().size() + 1);
  EXPECT_EQ(names.count("LIQMEMOR.RES"), 1u);
  EXPECT_EQ(names.count("LIQTEXTO.DBF"), 1u);
}

TEST(EditionKit, WritesEveryFileEmptyWithItsStructureAndNothingElse) {
  testing_support::TempFolder folder;
  write_kit(folder.path(), fixture_screens());

  std::set<std::string> want;
  for (const auto& file : kit_files()) want.insert(file.name);
  // Set equality fails on any extra file, such as an index built while writing.
  EXPECT_EQ(names_in(folder.path()), want);  // no data table, no index, no .ANT

  for (const auto& file : kit_files()) {
    if (file.part == KitPart::SettingsTemplate) continue;
    SCOPED_TRACE(file.name);
    rt::Table table(folder / file.name, rt::Access::Exclusive);
    ASSERT_EQ(table.field_count(), file.table->fields.size());
    for (std::size_t i = 0; i < table.field_count(); ++i) {
      const rt::Field& have = table.fields()[i];
      const rt::FieldSpec& spec = file.table->fields[i];
      EXPECT_EQ(have.name, spec.name);
      EXPECT_EQ(have.type, spec.type) << spec.name;
      EXPECT_EQ(have.length, spec.length) << spec.name;
      EXPECT_EQ(have.decimals, spec.decimals) << spec.name;
    }
    // Only the screen texts table holds records: the numbering lock plus kScreenLines records for
    // each of the two fixture screens.
    const std::uint32_t records = file.part == KitPart::ScreenTexts ? 1 + 2 * kScreenLines : 0;
    EXPECT_EQ(table.reccount(), records);
    // Every key expression of the table builds an index on its structure.
    for (const auto& index : file.table->indexes) EXPECT_NO_THROW(table.add_index(folder / index.file, index.expression));
  }

  rt::Variables settings;
  std::string error;
  // The settings template is a memory file; restoring must succeed and give MMEMEJER the same
  // value settings_template holds.
  ASSERT_TRUE(rt::restore_memfile(folder / "LIQMEMOR.RES", settings, error)) << error;
  EXPECT_EQ(settings.get("MMEMEJER"), settings_template().get("MMEMEJER"));
}

TEST(EditionKit, WithoutScreensTheTextsHoldTheNumberingLockAlone) {
  testing_support::TempFolder folder;
  // An empty screen list still writes one record, the numbering lock.
  write_screen_texts(folder / "LIQTEXTO.DBF", {});
  rt::Table texts(folder / "LIQTEXTO.DBF");
  ASSERT_EQ(texts.reccount(), 1u);
  // The lock taken here must succeed on the fresh table, as the numbering of a new declarant
  // requires.
  EXPECT_TRUE(texts.lock_record());  // what the numbering of a new declarant takes
}

TEST(EditionKit, NeverWritesOverAFileAlreadyThere) {
  testing_support::TempFolder folder;
  rt::Table::create(folder / "LIQIVA.RES", {{"VIEJO", 'C', 3}});
  // A LIQIVA.RES already present makes write_kit throw TableError, and the file keeps its own
  // field VIEJO afterwards.
  EXPECT_THROW(write_kit(folder.path(), {}), rt::TableError);
  rt::Table old(folder / "LIQIVA.RES");
  EXPECT_EQ(old.field(1).name, "VIEJO");
}

}  // namespace
}  // namespace taxelia
