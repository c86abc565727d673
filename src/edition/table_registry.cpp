/*
 * Lists every table of the edition with its role, structure and indexes, and looks tables up by
 * name. all_tables gives the screen-text table, the declarant table with its two indexes, and the
 * data tables, each with one index built by data(). It then adds the batch list tables generated
 * from the model lists. edition_tables builds this vector once and returns the same one
 * afterwards, so the pointers that kit_files and find_table hand out stay valid.
 */
#include "edition/table_registry.h"

#include <stdexcept>

#include "edition/tables/batch_list.h"
#include "edition/tables/liq390.h"
#include "edition/tables/liqarren.h"
#include "edition/tables/liqempre.h"
#include "edition/tables/liqfracc.h"
#include "edition/tables/liqiva.h"
#include "edition/tables/liqopera.h"
#include "edition/tables/liqperce.h"
#include "edition/tables/liqreten.h"
#include "edition/tables/liqretri.h"
#include "edition/tables/liqsocie.h"
#include "edition/tables/liqterce.h"
#include "edition/tables/liqtexto.h"
#include "runtime/text/strings.h"

namespace taxelia {
namespace {

// Declaration tables are indexed by period, then model, then declarant number, so the declarations
// of one period and model sort together.
constexpr const char* kDeclarationKey = "PERIODO+MODELO+str(EMPRESA)";
// Numbered tables are indexed by the declarant in three characters, followed by their own number
// in four.
constexpr const char* kNumberedKey = "str(NUMEMPRE,3)+str(NUMERO,4)";

// The models whose batches keep a plain-paper list (PAPEL) and an internet list (INTER), and
// those whose annual files go on magnetic media (DISCO).
constexpr const char* kBatchModels[] = {"111", "115", "123", "130", "131", "180", "190",
                                        "202", "303", "310", "311", "347", "349", "390"};
constexpr const char* kDiskModels[] = {"180", "190", "347", "349"};

// Each data table gets one index file named after it; for example, LIQRETEN gets LIQRETEN.NDX.
TableSpec data(std::string name, std::vector<rt::FieldSpec> fields, std::string key) {
  IndexSpec index{name + ".NDX", std::move(key)};
  return {std::move(name), TableRole::Data, std::move(fields), {std::move(index)}};
}

std::vector<TableSpec> all_tables() {
  std::vector<TableSpec> all = {
      {"LIQTEXTO", TableRole::Texts, tables::liqtexto(), {{"LIQTEXTO.NDX", "CLAVE"}}},
      {"LIQEMPRE", TableRole::Data, tables::liqempre(), {{"LIQEMPRE.NDX", "NUMERO"}, {"LIQEMPNO.NDX", "NOMBRE"}}},
      data("LIQRETEN", tables::liqreten(), kDeclarationKey),
      data("LIQFRACC", tables::liqfracc(), kDeclarationKey),
      data("LIQIVA", tables::liqiva(), kDeclarationKey),
      data("LIQSOCIE", tables::liqsocie(), kDeclarationKey),
      data("LIQPERCE", tables::liqperce(), kNumberedKey),
      data("LIQRETRI", tables::liqretri(), "str(NUMEMPRE,3)+str(NUMPERCE,4)"),
      data("LIQ390", tables::liq390(), kDeclarationKey),
      data("LIQARREN", tables::liqarren(), kNumberedKey),
      data("LIQTERCE", tables::liqterce(), kNumberedKey),
      data("LIQOPERA", tables::liqopera(), kNumberedKey),
  };
  const auto batch_list = [&all](const std::string& name) {
    all.push_back({name, TableRole::BatchList, tables::batch_list(), {}});
  };
  // The kit follows this order: 14 PAPEL tables, then 14 INTER tables, then 4 DISCO tables, 32
  // batch list tables in all (PAPEL111 through DISCO349), none of them indexed.
  for (const char* model : kBatchModels) batch_list(std::string("PAPEL") + model);
  for (const char* model : kBatchModels) batch_list(std::string("INTER") + model);
  for (const char* model : kDiskModels) batch_list(std::string("DISCO") + model);
  return all;
}

}  // namespace

const std::vector<TableSpec>& edition_tables() {
  static const std::vector<TableSpec> tables = all_tables();
  return tables;
}

const TableSpec* find_table(std::string_view name) {
  // Only the requested name is upper-cased, which is enough because every registered name is
  // already upper case, so "liqiva" finds LIQIVA.
  const std::string wanted = rt::upper(name);
  for (const auto& table : edition_tables())
    if (table.name == wanted) return &table;
  return nullptr;
}

const TableSpec& table_spec(std::string_view name) {
  if (const TableSpec* table = find_table(name)) return *table;
  throw std::invalid_argument("the edition has no table " + std::string(name));
}

// The position is 1-based, which leaves 0 to mean that no field has the name; both sides are
// compared upper-cased.
std::size_t field_position(const std::vector<rt::FieldSpec>& fields, std::string_view name) {
  const std::string wanted = rt::upper(name);
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (rt::upper(fields[i].name) == wanted) return i + 1;
  return 0;
}

}  // namespace taxelia
