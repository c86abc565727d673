/*
 * Carries the previous edition's records into a newly built table and rewrites fields of tables
 * being kept. Each routine walks a table with each_record, then either reads fields or rewrites
 * the whole record buffer with fill and write_record. The table-level routines are built from
 * these helpers. Previous-edition tables are opened shared and only read; the working folder's
 * declarants are opened exclusively here, and the other tables come from the caller.
 */
#include "shell/migration_carry.h"

#include <filesystem>
#include <functional>
#include <map>

#include "edition/edition.h"
#include "runtime/table/error.h"
#include "runtime/table/transfer.h"
#include "runtime/text/strings.h"
#include "shell/migration_files.h"
#include "shell/model_catalogue.h"

namespace taxelia::migration {

namespace fs = std::filesystem;

// Order 0 is set first, so the walk follows record order whatever order the caller left active.
void each_record(rt::Table& table, const std::function<void()>& visit) {
  table.set_order(0);
  for (table.go_top(); !table.eof(); table.skip()) visit();
}

void each_previous_record(std::string_view table, const std::function<void(rt::Table&)>& visit) {
  rt::Table previous(previous_table(table), rt::Access::Shared);
  each_record(previous, [&] { visit(previous); });
}

bool previous_exists(std::string_view table) { return fs::exists(previous_table(table)); }

namespace {

// The value a field has when nothing was written in it: 0, blanks, an empty date, false.
rt::Value empty_value(const rt::Field& field) { return rt::decode_field(field, std::string(field.length, ' ')); }

// Every name is looked up before any record is touched, so an unknown field (position 0) throws
// while the table is still unchanged.
void empty_fields(rt::Table& table, const std::vector<std::string>& names) {
  std::vector<std::size_t> positions;
  for (const std::string& name : names) {
    const std::size_t pos = table.field_pos(name);
    if (pos == 0) throw rt::TableError(table.name() + ": no field " + name);
    positions.push_back(pos);
  }
  each_record(table, [&] {
    std::string record(table.record());
    for (std::size_t pos : positions) table.fill(record, pos, empty_value(table.field(pos)));
    table.write_record(record);
  });
}

}  // namespace

void append_or_fail(rt::Table& table, const std::string& record) {
  if (!table.append_record(record)) throw rt::TableError(table.name() + ": cannot append a record");
}

int number_of(const rt::Table& table, std::string_view field) { return static_cast<int>(table.get(field).number()); }

// When two records share a declarant number, the later record's letters replace the earlier ones
// in the map.
std::map<int, std::string> letters_by_declarant(LetterField field) {
  std::map<int, std::string> letters;
  rt::Table declarants(folder_file("LIQEMPRE", "DBF"), rt::Access::Exclusive);
  each_record(declarants, [&] {
    letters[number_of(declarants, "NUMERO")] = rt::alltrim(declarants.get(declarant_field(field)).text());
  });
  return letters;
}

// The checks run in order, so the first letter that matches decides: "BC" has no A but has a B and
// becomes "C", while "E" has none of the three and stays "E".
std::string vat_letters_of_this_edition(std::string_view previous) {
  const auto has = [previous](char letter) { return previous.find(letter) != std::string_view::npos; };
  if (has('A')) return "A";
  if (has('B')) return "C";
  if (has('C')) return "D";
  return std::string(previous);
}

// Without a previous LIQEMPRE the fresh table stays as the template gave it; otherwise every
// appended record is rewritten.
void carry_declarants(rt::Table& fresh) {
  if (!previous_exists("LIQEMPRE")) return;
  rt::append_from(fresh, previous_table("LIQEMPRE"));
  each_record(fresh, [&] {
    std::string record(fresh.record());
    fresh.fill(record, "IVA", vat_letters_of_this_edition(fresh.get("IVA").text()));
    fresh.fill(record, "ESTADO", "");
    fresh.fill(record, "CARACTER", "");
    fresh.write_record(record);
  });
}

// Only entries for this table that have a year_carry hook run, each on the same fresh table in
// turn.
void carry_models(rt::Table& fresh, std::string_view table) {
  for (const ModelEntry& model : catalogue().entries())
    if (model.table == table && model.hooks.year_carry != nullptr) model.hooks.year_carry(fresh);
}

void carry_previous(rt::Table& fresh, std::string_view table, const std::vector<std::string>& emptied) {
  if (!previous_exists(table)) return;
  rt::append_from(fresh, previous_table(table));
  empty_fields(fresh, emptied);
}

// The office copy is appended untouched; the named fields are emptied only on the previous-edition
// path.
void carry_office_copy_or_previous(rt::Table& fresh, std::string_view table, const std::vector<std::string>& emptied) {
  const fs::path office_copy = folder_file(table, "ANT");
  if (fs::exists(office_copy))
    rt::append_from(fresh, office_copy);
  else
    carry_previous(fresh, table, emptied);
}

void reset_190_states() {
  rt::Table declarants(folder_file("LIQEMPRE", "DBF"), rt::Access::Exclusive);
  each_record(declarants, [&] { declarants.put("ESTADO", ""); });
  declarants.flush();
}

// Only records whose NUMERO reads 0 are rewritten; every other record is visited and left alone.
void blank_header_records(rt::Table& table) {
  each_record(table, [&] {
    if (number_of(table, "NUMERO") != 0) return;
    std::string record(table.record());
    table.fill(record, "NOMBRE", "");
    table.fill(record, "NIF", "");
    table.write_record(record);
  });
}

// There are two passes: the first only looks for a header of this year, and the second blanks
// every header record, including any whose NIF holds another year.
void blank_header_records_of_this_year(rt::Table& table) {
  bool found = false;
  each_record(table, [&] {
    found = found || (number_of(table, "NUMERO") == 0 && rt::substr(table.get("NIF").text(), 7, 2) == kEditionYear);
  });
  if (found) blank_header_records(table);
}

}  // namespace taxelia::migration
