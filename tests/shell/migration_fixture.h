#pragma once
// An office folder ROOT/TAXEL22 into which the new edition's kit has just been laid, with the
// previous edition's folder ROOT/TAXEL21 beside it, and small tools to write tables of older
// structures and read tables back as text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "edition/kit.h"
#include "edition/table_registry.h"
#include "runtime/system/paths.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "shell/locking.h"
#include "support/temp_folder.h"
#include "support/file_bytes.h"

namespace taxelia::testing {

namespace fs = std::filesystem;

// A record as the fields written into it.
using Record = std::vector<std::pair<std::string, rt::Value>>;

class EditionFolder {
 public:
  EditionFolder() {
    fs::create_directories(folder());
    fs::create_directories(previous());
    write_kit(folder());
    rt::set_working_folder(folder());
    rt::set_root_folder({});
  }
  ~EditionFolder() { areas().close_all(); }
  EditionFolder(const EditionFolder&) = delete;
  EditionFolder& operator=(const EditionFolder&) = delete;

  fs::path folder() const { return root_.path() / "TAXEL22"; }
  fs::path previous() const { return root_.path() / "TAXEL21"; }
  fs::path operator/(const std::string& name) const { return folder() / name; }

 private:
  testing_support::TempFolder root_{"migration"};
};

inline std::vector<rt::FieldSpec> structure_of(const std::string& table) { return table_spec(table).fields; }

// The first `count` fields of the edition's structure: an older structure.
inline std::vector<rt::FieldSpec> first_fields(const std::string& table, std::size_t count) {
  auto fields = structure_of(table);
  fields.resize(count);
  return fields;
}

// The edition's structure with one field of another width.
inline std::vector<rt::FieldSpec> with_width(const std::string& table, const std::string& field, std::size_t width) {
  auto fields = structure_of(table);
  fields[field_position(fields, field) - 1].length = width;
  return fields;
}

inline void append_records(const fs::path& path, const std::vector<Record>& records) {
  rt::Table table(path, rt::Access::Exclusive);
  for (const Record& record : records) {
    ASSERT_TRUE(table.append_blank());
    for (const auto& [name, value] : record) table.put(name, value);
  }
}

// Writes a new table holding the records.
inline void write_table(const fs::path& path, const std::vector<rt::FieldSpec>& fields,
                        const std::vector<Record>& records = {}) {
  rt::Table::create(path, fields);
  append_records(path, records);
}

inline void delete_record(const fs::path& path, std::uint32_t recno) {
  rt::Table table(path, rt::Access::Exclusive);
  table.go_to(recno);
  table.delete_record();
}

// A field's value as text: texts without trailing blanks, numbers with their decimals.
inline std::string shown(const rt::Field& field, const rt::Value& value) {
  switch (field.type) {
    case 'N': return rt::fixed(value.number(), field.decimals);
    case 'D': return rt::dtos(value.date());
    case 'L': return value.logical() ? "T" : "F";
    default: return rt::rtrim(value.text());
  }
}

// The named fields of every visible record, in record order, as "value|value|...".
inline std::vector<std::string> rows(const fs::path& path, const std::vector<std::string>& fields) {
  rt::Table table(path, rt::Access::Shared);
  std::vector<std::string> out;
  for (table.go_top(); !table.eof(); table.skip()) {
    std::string row;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) row += '|';
      row += shown(table.field(table.field_pos(fields[i])), table.get(fields[i]));
    }
    out.push_back(row);
  }
  return out;
}

// A structure as "NAME C 35.0" lines, to compare structures.
inline std::vector<std::string> described(const std::vector<rt::FieldSpec>& fields) {
  std::vector<std::string> out;
  for (const auto& f : fields)
    out.push_back(f.name + " " + f.type + " " + std::to_string(f.length) + "." + std::to_string(f.decimals));
  return out;
}

inline std::vector<std::string> described_table(const fs::path& path) {
  rt::Table table(path, rt::Access::Shared);
  return described(std::vector<rt::FieldSpec>(table.fields().begin(), table.fields().end()));
}

using testing_support::file_bytes;

// Every file of a folder with its bytes.
inline std::map<std::string, std::string> contents(const fs::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) out[entry.path().filename().string()] = file_bytes(entry.path());
  return out;
}

// Lays the data tables' templates into the folder again, as installing the edition does.
inline void lay_templates(const fs::path& folder) {
  for (const auto& table : edition_tables())
    if (table.role == TableRole::Data) write_empty_table(table, folder / (table.name + ".RES"));
}

}  // namespace taxelia::testing
