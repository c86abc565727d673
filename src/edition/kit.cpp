/*
 * Builds the list of files the edition ships from the edition's tables and writes them into a
 * folder. all_files maps each table to a file by its role: a data table becomes an empty .RES
 * template, the texts and batch list tables become .DBF files, and the settings template is added
 * last. kit_files builds that list once. write_kit walks it and hands each part to the empty-table
 * writer, the screen-text compiler or the settings writer.
 */
#include "edition/kit.h"

#include "edition/settings_template.h"
#include "runtime/table/error.h"
#include "runtime/table/table.h"
#include "runtime/value/value.h"

namespace taxelia {
namespace {

std::vector<KitFile> all_files() {
  std::vector<KitFile> files;
  for (const auto& table : edition_tables()) {
    switch (table.role) {
      // The KitFile points into the static vector of edition_tables(), so the pointer stays valid
      // for as long as the program runs.
      case TableRole::Data: files.push_back({table.name + ".RES", KitPart::TableTemplate, &table}); break;
      case TableRole::Texts: files.push_back({table.name + ".DBF", KitPart::ScreenTexts, &table}); break;
      case TableRole::BatchList: files.push_back({table.name + ".DBF", KitPart::BatchList, &table}); break;
    }
  }
  files.push_back({"LIQMEMOR.RES", KitPart::SettingsTemplate, nullptr});
  return files;
}

}  // namespace

const std::vector<KitFile>& kit_files() {
  static const std::vector<KitFile> files = all_files();
  return files;
}

void write_empty_table(const TableSpec& table, const std::filesystem::path& path) {
  rt::Table::create(path, table.fields);
}

void write_screen_texts(const std::filesystem::path& path, const std::vector<ScreenSource>& screens) {
  const auto records = compile_screens(screens);
  // The table is first created empty, then reopened exclusively to append the records, which
  // compile_screens returns with the lock record first and the rest in key order.
  write_empty_table(table_spec("LIQTEXTO"), path);
  rt::Table texts(path, rt::Access::Exclusive);
  for (const auto& record : records) {
    if (!texts.append_record(texts.new_record({{"CLAVE", record.clave}, {"TEXTO", record.texto}})))
      throw rt::TableError(texts.name() + ": cannot append a record");
  }
  texts.flush();
}

void write_kit(const std::filesystem::path& folder, const std::vector<ScreenSource>& screens) {
  for (const auto& file : kit_files()) {
    const auto path = folder / file.name;
    switch (file.part) {
      case KitPart::TableTemplate:
      case KitPart::BatchList: write_empty_table(*file.table, path); break;
      case KitPart::ScreenTexts: write_screen_texts(path, screens); break;
      case KitPart::SettingsTemplate: {
        std::string error;
        // The settings writer reports through a flag and a message; throwing here makes a failure
        // stop write_kit just as a failing table write does.
        if (!write_settings_template(folder, error)) throw std::runtime_error(error);
        break;
      }
    }
  }
}

}  // namespace taxelia
