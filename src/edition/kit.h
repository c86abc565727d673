#pragma once
// The edition kit: the files an installation of this edition ships, and the generator that
// writes them.
//
//   NAME.RES       the empty template of every data table (LIQEMPRE ... LIQOPERA); the
//                  start-of-edition migration makes it the table in a new folder, or uses it
//                  to replace an older structure, and erases it otherwise
//   LIQTEXTO.DBF   the screen texts of the edition
//   LIQMEMOR.RES   the settings template, which becomes LIQMEMOR.MEM in a new folder
//   PAPEL*, INTER*, DISCO* (.DBF)   the empty batch list tables
//
// No data table is shipped as .DBF (the system never creates one from scratch), and no
// .ANT file: LIQARREN.ANT and LIQTERCE.ANT are carry-over copies the office provides, and an
// empty one would take the place of the previous edition's landlords or third parties.
#include <filesystem>
#include <string>
#include <vector>

#include "edition/screen_templates.h"
#include "edition/table_registry.h"

namespace taxelia {

enum class KitPart { TableTemplate, ScreenTexts, SettingsTemplate, BatchList };

struct KitFile {
  std::string name;  // the file name in the folder, upper case
  KitPart part;
  const TableSpec* table;  // nullptr for the settings template
};

// Every file of the kit, one for each table of the edition (in the order of edition_tables())
// and the settings template.
const std::vector<KitFile>& kit_files();

// Writes a new table with the structure of `table` and no records at path. rt::TableError
// when the file exists.
void write_empty_table(const TableSpec& table, const std::filesystem::path& path);

// Writes LIQTEXTO at path: the numbering lock record and the records of the screens.
// ScreenError for a screen that cannot be compiled; rt::TableError when the file exists.
void write_screen_texts(const std::filesystem::path& path, const std::vector<ScreenSource>& screens);

// Writes every file of the kit into folder, which must exist and hold none of them; the
// screen texts are compiled from `screens`. Throws std::runtime_error (rt::TableError,
// ScreenError) saying which file could not be written.
void write_kit(const std::filesystem::path& folder, const std::vector<ScreenSource>& screens = embedded_screens());

}  // namespace taxelia
