/*
 * Checks at start-up each edition table found in the working folder, before anything is written to
 * it. The folder is listed once into a map keyed by upper-case file name, so tables and indexes
 * are found whatever the case of their names. Each table found is opened shared, which throws when
 * it disagrees with its header, and it must be writable. The texts table must hold at least as
 * many records as the compiled screens have lines. Each of the table's index files present must be
 * writable too. The first fault throws rt::TableError.
 */
#include "shell/table_check.h"

#include <filesystem>
#include <map>
#include <string>

#include "edition/screen_templates.h"
#include "edition/table_registry.h"
#include "runtime/system/paths.h"
#include "runtime/table/dbf_file.h"
#include "runtime/table/error.h"
#include "runtime/text/strings.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

// The files of the working folder by their upper-case names, read once.
std::map<std::string, fs::path> folder_files() {
  std::map<std::string, fs::path> files;
  for (const auto& entry : fs::directory_iterator(rt::working_folder()))
    files.emplace(rt::upper(entry.path().filename().string()), entry.path());
  return files;
}

void require_writable(const rt::File& file) {
  if (!file.writable())
    throw rt::TableError(file.name() + ": the file is read-only; the program must be able to write to it " +
                         "(give the office's users write permission on it)");
}

// LIQTEXTO cut short shows screens without their texts.
void require_screen_texts(const rt::DbfFile& texts) {
  const std::size_t shipped = compile_screens(embedded_screens()).size();
  if (texts.record_count() < shipped)
    throw rt::TableError(texts.name() + ": holds " + std::to_string(texts.record_count()) +
                         " screen lines, the edition has " + std::to_string(shipped) +
                         "; install the edition again (taxelia install)");
}

}  // namespace

void check_office_tables() {
  const std::map<std::string, fs::path> files = folder_files();
  for (const TableSpec& spec : edition_tables()) {
    const auto table = files.find(spec.name + ".DBF");
    // A table the folder lacks is not a fault here; it is simply not checked.
    if (table == files.end()) continue;
    try {
      rt::DbfFile dbf(table->second, rt::Access::Shared);  // a table that disagrees with its header throws
      require_writable(dbf.file());
      if (spec.role == TableRole::Texts) require_screen_texts(dbf);
    } catch (const rt::TableBusy&) {
      // A table another workstation holds is passed over together with its index files, since the
      // continue skips the loop below.
      continue;
    }
    for (const IndexSpec& index : spec.indexes)
      if (const auto file = files.find(index.file); file != files.end()) require_writable(rt::File::open(file->second));
  }
}

}  // namespace taxelia
