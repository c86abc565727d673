// Moving through a table, the empty record past the end, deleted records, and the work areas.
#include "runtime/table/error.h"
#include "runtime/table/work_areas.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::TableEngine;
using Recnos = std::vector<std::uint32_t>;

TEST_F(TableEngine, MovesTopBottomSkipAndTheEnds) {
  Table t(make_declarants(), Access::Exclusive);
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recno(), 1u);
  add(t, {{1, "A"}, {2, "B"}, {3, "C"}});

  t.go_top();
  EXPECT_EQ(t.recno(), 1u);
  EXPECT_FALSE(t.bof());
  t.skip(-1);  // before the first: stays there, at beginning of file
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recno(), 1u);
  EXPECT_EQ(t.get("NUMERO").number(), 1);
  t.skip(2);
  EXPECT_EQ(t.recno(), 3u);
  t.skip();
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), 4u);
  // the empty record past the end reads blank
  EXPECT_EQ(t.get("NOMBRE").text(), std::string(20, ' '));
  EXPECT_EQ(t.get("NUMERO").number(), 0);
  EXPECT_TRUE(t.get("FECHA").date().empty());
  EXPECT_FALSE(t.get("ACTIVO").logical());
  t.skip(-1);
  EXPECT_EQ(t.recno(), 3u);
  t.go_bottom();
  EXPECT_EQ(t.recno(), 3u);
  t.skip(-5);
  EXPECT_TRUE(t.bof());
  EXPECT_EQ(t.recno(), 1u);
  t.go_to(2);
  EXPECT_EQ(t.get("NOMBRE").text().substr(0, 1), "B");
  t.go_to(9);
  EXPECT_TRUE(t.eof());
  EXPECT_EQ(t.recno(), 4u);
  EXPECT_THROW(t.put("NUMERO", 1), TableError);  // nothing to write at end of file
}

TEST_F(TableEngine, DeletedRecordsAreHiddenUnlessMadeVisible) {
  Table t(make_declarants(), Access::Exclusive);
  add(t, {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}});
  for (std::uint32_t r : {1u, 3u, 4u}) {
    t.go_to(r);
    t.delete_record();
  }
  EXPECT_EQ(walk(t), Recnos{2});
  t.go_bottom();
  EXPECT_EQ(t.recno(), 2u);
  t.go_to(3);  // a record number still reaches it
  EXPECT_TRUE(t.deleted());
  t.skip(-1);
  EXPECT_EQ(t.recno(), 2u);

  set_deleted_visible(true);
  EXPECT_EQ(walk(t), (Recnos{1, 2, 3, 4}));
  t.go_to(3);
  t.recall();
  set_deleted_visible(false);
  EXPECT_EQ(walk(t), (Recnos{2, 3}));

  t.go_to(2);
  t.delete_record();
  t.go_to(3);
  t.delete_record();
  t.go_top();
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.bof());
  t.go_bottom();
  EXPECT_TRUE(t.eof());
}

TEST_F(TableEngine, AnotherOpenSeesAppendsAndChangesAtItsNextMove) {
  const auto path = make_declarants();
  Table writer(path);
  Table reader(path);
  add(writer, {{1, "A"}});
  reader.go_top();
  EXPECT_EQ(reader.recno(), 1u);
  reader.skip();
  EXPECT_TRUE(reader.eof());

  add(writer, {{2, "B"}});
  writer.go_to(1);
  ASSERT_TRUE(writer.lock_record());
  writer.put("NOMBRE", "CHANGED");
  writer.unlock();

  EXPECT_EQ(reader.reccount(), 2u);
  reader.skip(-1);  // from the end, the new last record
  EXPECT_EQ(reader.recno(), 2u);
  reader.skip(-1);
  EXPECT_EQ(reader.get("NOMBRE").text().substr(0, 7), "CHANGED");
}

// A record made with some fields set is appended whole: the fields named hold their values,
// the others are blank; a field the table lacks is refused before anything is written.
TEST_F(TableEngine, ANewRecordIsAppendedWithItsFieldsInOneGo) {
  Table t(make_declarants());
  ASSERT_TRUE(t.append_record(t.new_record({{"nombre", Value("PEREZ")}, {"IMPORTE", Value(12.5)}})));
  t.unlock();
  EXPECT_EQ(t.reccount(), 1u);
  t.go_top();
  EXPECT_EQ(t.get("NOMBRE").text(), "PEREZ" + std::string(15, ' '));
  EXPECT_EQ(t.get("IMPORTE").number(), 12.5);
  EXPECT_EQ(t.get("NUMERO").number(), 0);
  EXPECT_THROW((void)t.new_record({{"NOMBRES", Value("X")}}), TableError);
  EXPECT_THROW((void)t.new_record({{"NUMERO", Value("X")}}), TableError);
  EXPECT_EQ(t.reccount(), 1u);
}

// A numeric field read as a number by name: its value, 0 when blank, a missing field refused
// as get refuses it, and a field of another type refused as a number.
TEST_F(TableEngine, NumbersAreReadByNameAsGetReadsThem) {
  Table t(make_declarants());
  ASSERT_TRUE(t.append_record(t.new_record({{"IMPORTE", Value(-1234.56)}})));
  t.unlock();
  t.go_top();
  EXPECT_EQ(t.number("importe"), -1234.56);
  EXPECT_EQ(t.number("NUMERO"), 0);
  EXPECT_THROW((void)t.number("IMPORTES"), TableError);
  EXPECT_ANY_THROW((void)t.number("NOMBRE"));
}

TEST_F(TableEngine, SharedWritesNeedTheLock) {
  Table t(make_declarants());
  add(t, {{1, "A"}});
  t.go_top();
  EXPECT_FALSE(t.record_locked());
  EXPECT_THROW(t.put("NOMBRE", "X"), TableError);
  EXPECT_THROW(t.delete_record(), TableError);
  ASSERT_TRUE(t.lock_record());
  t.put("NOMBRE", "X");
  t.delete_record();
  t.recall();
  t.unlock();
  ASSERT_TRUE(t.lock_table());
  t.put("NOMBRE", "Y");
  t.unlock();
  EXPECT_THROW(t.zap(), TableError);  // only exclusively
}

TEST_F(TableEngine, WorkAreasOpenSelectAndClose) {
  const auto declarants = make_declarants();
  const auto texts = at("LIQTEXTO.DBF");
  Table::create(texts, {{"CLAVE", 'C', 2}, {"TEXTO", 'C', 78}});
  WorkAreas areas;
  EXPECT_THROW(areas.current(), TableError);
  areas.open(2, declarants, "empresas");
  areas.open(1, texts);
  EXPECT_EQ(areas.alias(1), "LIQTEXTO");
  EXPECT_EQ(areas.selected(), 1);
  EXPECT_EQ(areas.current().name(), "LIQTEXTO.DBF");
  areas.select("Empresas");
  EXPECT_EQ(areas.selected(), 2);
  EXPECT_EQ(areas.current().name(), "LIQEMPRE.DBF");
  EXPECT_EQ(areas.find("EMPRESAS"), areas.table(2));
  EXPECT_THROW(areas.open(3, texts, "EMPRESAS"), TableError);  // alias in use
  EXPECT_THROW(areas.select("NADA"), TableError);
  EXPECT_THROW(areas.select(11), TableError);
  areas.select(4);
  areas.use(declarants, "OTRA");  // the same table twice, shared
  EXPECT_EQ(areas.area_of("OTRA"), 4);
  areas.close(2);
  EXPECT_EQ(areas.table(2), nullptr);
  EXPECT_EQ(areas.area_of("EMPRESAS"), 0);
  areas.flush_all();
  areas.close_all();
  EXPECT_EQ(areas.table(1), nullptr);
}

}  // namespace
}  // namespace rt
