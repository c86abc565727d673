// Rebuilding the indexes: every index file made again from its table, whether it was deleted,
// damaged beyond reading or holding wrong entries, every declarant freed, and the table set
// as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "edition/table_registry.h"
#include "maintenance_fixture.h"
#include "runtime/system/paths.h"
#include "runtime/table/index.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using rt::testing::Child;
using rt::testing::read_bytes;
using rt::testing::write_bytes;

fs::path index_file(const std::string& table) { return rt::dos_path(table_spec(table).indexes.front().file); }

// Whether the table's index file, as another workstation opening it now reads it, holds the
// key of every record and of no other: each entry's key is that of the record it names.
bool index_matches(const std::string& name) {
  const TableSpec& spec = table_spec(name);
  rt::Table fresh(rt::dos_path(spec.name + ".DBF"));
  fresh.add_index(index_file(name), spec.indexes.front().expression);
  const rt::Index& index = fresh.index(1);
  std::map<std::uint32_t, std::string> keys;
  fresh.set_order(0);
  fresh.scan([&](std::uint32_t recno, std::string_view record) { keys[recno] = index.key().evaluate(record); });
  if (!fresh.take_notices().empty() || index.size() != keys.size()) return false;
  for (std::size_t pos = 0; pos < index.size(); ++pos)
    if (index.key_at(pos) != keys[index.recno_at(pos)]) return false;
  return true;
}

// The record numbers of the first two entries of an index file swapped: the file still reads
// as sound, but two keys lead to the wrong records.
void swap_first_entries(const std::string& table, std::size_t key_length) {
  std::string bytes = read_bytes(index_file(table));
  constexpr std::size_t kHeader = 512;
  const std::size_t first = kHeader + key_length, second = first + key_length + 4;
  ASSERT_GE(bytes.size(), second + 4);
  for (std::size_t i = 0; i < 4; ++i) std::swap(bytes[first + i], bytes[second + i]);
  write_bytes(index_file(table), bytes);
}

class RestoreIndexes : public MaintenanceTest {
 protected:
  void SetUp() override {
    MaintenanceTest::SetUp();
    add_declarant(5, "RESERVADA", "R ");
    add_declarant(6, "EN LOTE DE IMPRESION", "I ");
    add_declarant(7, "LIBRE");
    add_declaration("RETEN", "221T", "111", 5);
    add_declaration("RETEN", "221T", "115", 6);
    add_declaration("IVA", "221T", "303", 7);
  }
};

TEST_F(RestoreIndexes, RebuildsEveryIndexFileAndFreesEveryDeclarant) {
  table("RETEN").reindex();  // its entries all in the sorted part, to be damaged there
  swap_first_entries("LIQRETEN", 10);
  ASSERT_FALSE(index_matches("LIQRETEN"));
  fs::remove(index_file("LIQEMPRE"));
  fs::remove(index_file("LIQTEXTO"));
  write_bytes(index_file("LIQIVA"), std::string(600, 'x'));

  backend_.probe([] {
    EXPECT_EQ(cells(3, 27, 25), " 4.1.- RESTAURAR INDICES ");
    EXPECT_EQ(cells(8, 17, 41), "¡ ATENCION ! con esta opción se restauran");
    EXPECT_EQ(cells(16, 17, 35), "             el orden de los menús.");
    EXPECT_EQ(cells(23, 4, 37), "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir");
  });
  type("+");
  run_option("1");

  for (const TableSpec& spec : edition_tables()) {
    if (spec.indexes.empty()) continue;
    SCOPED_TRACE(spec.name);
    EXPECT_TRUE(fs::exists(index_file(spec.name)));
    EXPECT_TRUE(index_matches(spec.name));
  }
  for (int number : {5, 6, 7}) EXPECT_EQ(mark_of(number), "  ") << number;

  // The table set is back in its areas, the declarants selected, and no lock is left.
  const std::map<int, std::string> aliases = {{1, "TEXTO"}, {2, "EMPRESAS"}, {3, "RETEN"},
                                              {4, "FRACC"}, {5, "IVA"},      {6, "SOCIE"}};
  for (const auto& [area, alias] : aliases) EXPECT_EQ(areas().alias(area), alias);
  EXPECT_EQ(areas().selected(), 2);
  EXPECT_TRUE(has_declaration("RETEN", "221T", "115", 6));
  Child other([](Child&) {
    become_other_workstation();
    return table("EMPRESAS").lock_table() ? 0 : 1;
  });
  EXPECT_EQ(other.finish(), 0);
}

TEST_F(RestoreIndexes, LeavingAtTheQuestionChangesNothing) {
  fs::remove(index_file("LIQRETEN"));
  type("-");
  run_option("1");
  EXPECT_FALSE(fs::exists(index_file("LIQRETEN")));
  EXPECT_EQ(mark_of(5), "R ");
  EXPECT_EQ(mark_of(6), "I ");
}

}  // namespace
}  // namespace taxelia::testing
