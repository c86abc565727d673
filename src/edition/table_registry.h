#pragma once
// The tables of the edition: the structure of each one and the index files the system keeps
// for it. The edition kit writes them from here; the start-of-edition migration and the
// table set read here what a current structure is and how each table is indexed.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/field.h"

namespace taxelia {

// An index file and the key expression it is built from.
struct IndexSpec {
  std::string file;        // "LIQEMPRE.NDX"
  std::string expression;  // "NUMERO"
};

// How an edition ships a table.
enum class TableRole {
  Data,       // office data: shipped as an empty template NAME.RES, which the start-of-edition
              // migration makes the table or uses to replace an older structure
  Texts,      // LIQTEXTO: shipped as the table itself, filled with the edition's screen texts
  BatchList,  // PAPEL*, INTER*, DISCO*: shipped as empty tables, opened exclusively, no index
};

struct TableSpec {
  std::string name;  // the file name without extension
  TableRole role;
  std::vector<rt::FieldSpec> fields;
  // The table is opened with the first; LIQEMPRE's second is the by-name index that the
  // maintenance option builds for its listing.
  std::vector<IndexSpec> indexes;
};

// Every table of the edition: LIQTEXTO, the data tables in the order the start-of-edition
// migration treats them, then the batch list tables.
const std::vector<TableSpec>& edition_tables();

// The table of that name (whatever its case), nullptr when the edition has none.
const TableSpec* find_table(std::string_view name);
// The same for a name the caller knows to exist: std::invalid_argument otherwise.
const TableSpec& table_spec(std::string_view name);

// The 1-based position of a field in a structure (whatever the case of the name), 0 when it
// has none.
std::size_t field_position(const std::vector<rt::FieldSpec>& fields, std::string_view name);

}  // namespace taxelia
