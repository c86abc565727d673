// Key expressions, seeks, moves in key order, and index files kept, found damaged, rebuilt.
#include "runtime/table/error.h"
#include "runtime/table/key_expr.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::read_bytes;
using testing::TableEngine;
using testing::write_bytes;
using Recnos = std::vector<std::uint32_t>;

// A declaration-like table: PERIODO C(4), MODELO C(3), EMPRESA N(3), NOMBRE C(10),
// IMPORTE N(9,2), FECHA D, ACTIVO L.
std::filesystem::path make_declarations(const std::filesystem::path& path) {
  Table::create(path, {{"PERIODO", 'C', 4}, {"MODELO", 'C', 3}, {"EMPRESA", 'N', 3}, {"NOMBRE", 'C', 10},
                       {"IMPORTE", 'N', 9, 2}, {"FECHA", 'D', 8}, {"ACTIVO", 'L', 1}});
  return path;
}

void add_declaration(Table& t, const std::string& periodo, const std::string& modelo, int empresa,
                     const std::string& nombre = "") {
  ASSERT_TRUE(t.append_blank());
  t.put("PERIODO", periodo);
  t.put("MODELO", modelo);
  t.put("EMPRESA", empresa);
  t.put("NOMBRE", nombre);
  t.unlock();
}

TEST_F(TableEngine, KeyExpressionsGiveFixedLengthKeys) {
  Table t(make_declarations(at("LIQIVA.DBF")), Access::Exclusive);
  ASSERT_TRUE(t.append_blank());
  t.put("PERIODO", "221T");
  t.put("MODELO", "303");
  t.put("EMPRESA", 5);
  t.put("NOMBRE", cp("muñoz"));
  t.put("IMPORTE", -12.5);
  t.put("FECHA", make_date(2022, 3, 1));
  t.put("ACTIVO", true);
  std::string record(t.record_length(), ' ');
  t.scan([&](std::uint32_t, std::string_view r) { record = r; });

  const std::pair<const char*, std::string> cases[] = {
      {"PERIODO+MODELO+str(EMPRESA,3)", "221T303  5"},
      {"PERIODO+MODELO+str(EMPRESA)", "221T303  5"},  // a field's own width
      {"periodo + modelo + STR( empresa , 3 )", "221T303  5"},
      {"EMPRESA", "  5"},
      {"str(EMPRESA,4)+MODELO", "   5303"},
      {"str(IMPORTE)", "   -12.50"},
      {"str(IMPORTE,6,1)", " -12.5"},
      {"upper(NOMBRE)", cp("MUñOZ") + "     "},  // only a..z, as xBase UPPER
      {"dtos(FECHA)", "20220301"},
      {"FECHA", "20220301"},
      {"ACTIVO", "T"},
      {"upper(PERIODO+NOMBRE)", "221T" + cp("MUñOZ") + "     "},
  };
  for (const auto& [text, key] : cases) {
    const KeyExpr expr(text, t.fields(), "LIQIVA.NDX");
    EXPECT_EQ(expr.evaluate(record), key) << text;
    EXPECT_EQ(expr.length(), key.size()) << text;
  }
  EXPECT_EQ(KeyExpr("PERIODO+MODELO+str(EMPRESA)", t.fields(), "X").canonical(),
            KeyExpr("PERIODO+MODELO+str(EMPRESA,3)", t.fields(), "X").canonical());

  const char* bad[] = {"",        "NADA",          "str(NOMBRE)",    "EMPRESA+MODELO", "upper(EMPRESA)",
                       "dtos(NOMBRE)", "str(EMPRESA,", "str(EMPRESA,0)", "left(NOMBRE,3)", "PERIODO MODELO",
                       "PERIODO+"};
  for (const char* text : bad) {
    try {
      KeyExpr expr(text, t.fields(), "LIQIVA.NDX");
      ADD_FAILURE() << text << ": accepted";
    } catch (const TableError& e) {
      EXPECT_NE(std::string(e.what()).find("LIQIVA.NDX"), std::string::npos) << e.what();
    }
  }
}

TEST_F(TableEngine, SeekFindsTheFirstKeyBeginningWithTheSearch) {
  const auto path = make_declarations(at("LIQIVA.DBF"));
  Table t(path);
  t.add_index(at("LIQIVA.NDX"), "PERIODO+MODELO+str(EMPRESA,3)");
  add_declaration(t, "221T", "303", 12);
  add_declaration(t, "221T", "111", 5);
  add_declaration(t, "221T", "303", 5);
  add_declaration(t, "222T", "303", 1);
  add_declaration(t, "221T", "303", 7);

  EXPECT_TRUE(t.seek("221T303  5"));
  EXPECT_EQ(t.recno(), 3u);
  EXPECT_TRUE(t.found());
  EXPECT_TRUE(t.seek("221T303"));  // a shorter key: the first declarant of that model
  EXPECT_EQ(t.recno(), 3u);
  EXPECT_FALSE(t.seek("221T303  6"));
  EXPECT_TRUE(t.eof());
  EXPECT_FALSE(t.found());
  EXPECT_EQ(t.recno(), 6u);
  EXPECT_FALSE(t.seek("221T390"));
  EXPECT_FALSE(t.seek("221T303  5 X"));  // longer than the key
  EXPECT_TRUE(t.seek("221T303  5   "));  // longer only by blanks
  EXPECT_THROW(t.seek(5), TableError);  // a number for a text key

  // moves follow the key order
  EXPECT_EQ(walk(t), (Recnos{2, 3, 5, 1, 4}));
  t.seek("221T303  7");
  t.skip();
  EXPECT_EQ(t.recno(), 1u);
  t.skip(-2);
  EXPECT_EQ(t.recno(), 3u);
  t.go_bottom();
  EXPECT_EQ(t.recno(), 4u);
  t.skip();
  EXPECT_TRUE(t.eof());
  t.skip(-1);
  EXPECT_EQ(t.recno(), 4u);
  t.set_order(0);
  EXPECT_EQ(walk(t), (Recnos{1, 2, 3, 4, 5}));
  EXPECT_THROW(t.seek("221T"), TableError);  // no index order
}

TEST_F(TableEngine, NumericKeySoughtByNumberAndKeyChangesMoveTheRecord) {
  const auto path = make_declarants();
  Table t(path);
  t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  add(t, {{30, "C"}, {10, "A"}, {20, "B"}});
  EXPECT_TRUE(t.seek(20));
  EXPECT_EQ(t.recno(), 3u);
  EXPECT_TRUE(t.seek(Value(" 10")));
  EXPECT_EQ(t.recno(), 2u);

  ASSERT_TRUE(t.lock_record());
  t.put("NUMERO", 40);  // record 2 moves to the end
  t.unlock();
  EXPECT_FALSE(t.seek(10));
  EXPECT_EQ(walk(t), (Recnos{3, 1, 2}));
}

// A save of several fields: the record assembled and written whole, another open seeing it at
// once, its key moved in the index, and an unlocked record refused.
TEST_F(TableEngine, AWholeRecordIsWrittenInOneWriteAndItsKeyMovesInTheIndex) {
  const auto path = make_declarants();
  Table t(path);
  t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  add(t, {{30, "C"}, {10, "A"}, {20, "B"}});
  ASSERT_TRUE(t.seek(10));
  std::string record(t.record());
  t.fill(record, "NUMERO", 40);
  t.fill(record, "NOMBRE", "D");
  t.fill(record, "IMPORTE", 12.5);
  EXPECT_THROW(t.write_record(record), TableError);  // not locked
  ASSERT_TRUE(t.lock_record());
  t.write_record(record);
  t.unlock();
  EXPECT_EQ(t.record(), record);

  Table other(path);
  other.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  EXPECT_FALSE(other.seek(10));
  ASSERT_TRUE(other.seek(40));
  EXPECT_EQ(other.record(), record);
  EXPECT_EQ(walk(other), (Recnos{3, 1, 2}));
  EXPECT_THROW(t.fill(record, "NUMERO", 4000), TableError);  // does not fit
  EXPECT_THROW(t.write_record(record.substr(1)), TableError);
}

TEST_F(TableEngine, DeletedRecordsAreNeverFoundWhileHidden) {
  Table t(make_declarants());
  t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  add(t, {{1, "A"}, {2, "OLD"}, {2, "NEW"}, {3, "C"}});
  t.go_to(2);
  ASSERT_TRUE(t.lock_record());
  t.delete_record();
  t.unlock();
  EXPECT_TRUE(t.seek(2));
  EXPECT_EQ(t.recno(), 3u);  // the deleted twin is passed over
  t.go_to(3);
  ASSERT_TRUE(t.lock_record());
  t.delete_record();
  t.unlock();
  EXPECT_FALSE(t.seek(2));
  EXPECT_EQ(walk(t), (Recnos{1, 4}));
  set_deleted_visible(true);  // as the check of a new declarant's number does
  EXPECT_TRUE(t.seek(2));
  EXPECT_EQ(t.recno(), 2u);
}

TEST_F(TableEngine, AnotherOpensAppendsAndKeyChangesAreFoundAtTheNextSeek) {
  const auto path = make_declarations(at("LIQRETEN.DBF"));
  Table a(path);
  Table b(path);
  a.add_index(at("LIQRETEN.NDX"), "PERIODO+MODELO+str(EMPRESA,3)");
  b.add_index(at("LIQRETEN.NDX"), "PERIODO+MODELO+str(EMPRESA)");
  add_declaration(a, "221T", "111", 1);
  EXPECT_TRUE(b.seek("221T111  1"));
  add_declaration(a, "221T", "111", 2);
  EXPECT_TRUE(b.seek("221T111  2"));
  EXPECT_EQ(b.recno(), 2u);
  a.go_to(1);
  ASSERT_TRUE(a.lock_record());
  a.put("MODELO", "115");
  a.unlock();
  EXPECT_FALSE(b.seek("221T111  1"));
  EXPECT_TRUE(b.seek("221T115  1"));
  // b, sitting on record 1 whose key changed, moves in the new order
  b.skip(-1);
  EXPECT_EQ(b.recno(), 2u);
}

TEST_F(TableEngine, RecordsAppendedWithoutTheIndexAreIndexedByItsNextUser) {
  const auto path = make_declarants();
  {
    Table t(path);
    t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
    add(t, {{1, "A"}});
  }
  {
    Table plain(path);  // opened without its index, as another program would
    add(plain, {{7, "G"}, {3, "C"}});
  }
  Table t(path);
  t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  EXPECT_TRUE(t.seek(7));
  EXPECT_EQ(t.recno(), 2u);
  EXPECT_EQ(walk(t), (Recnos{1, 3, 2}));

  {  // many at once, while this open keeps the index
    Table plain(path);
    for (int n = 100; n > 50; --n) add(plain, {{n, "X"}});
  }
  EXPECT_TRUE(t.seek(51));
  EXPECT_EQ(t.recno(), 53u);
  EXPECT_EQ(walk(t).size(), 53u);
  EXPECT_TRUE(t.take_notices().empty());
}

// Ways an index file can be found, and whether opening it must say it was rebuilt.
struct IndexDamage {
  const char* what;
  std::function<void(std::string&)> apply;
  bool noticed;
};

TEST_F(TableEngine, MissingOrDamagedIndexesAreRebuilt) {
  const auto path = make_declarants();
  const auto ndx = at("LIQEMPRE.NDX");
  {
    Table t(path);
    t.add_index(ndx, "NUMERO");  // missing: built without a word
    EXPECT_TRUE(t.take_notices().empty());
    add(t, {{5, "E"}, {2, "B"}, {9, "I"}});
    t.reindex();  // every entry in the sorted part
  }
  const std::string sound = read_bytes(ndx);
  const IndexDamage damages[] = {
      {"missing", [](std::string& b) { b = "\x01"; }, false},
      {"empty file", [](std::string& b) { b.clear(); }, false},
      {"garbage", [](std::string& b) { b.assign(700, 'x'); }, true},
      {"cut short", [](std::string& b) { b.resize(b.size() - 3); }, true},
      {"header changed", [](std::string& b) { b[16] = 99; }, true},
      {"interrupted update", [](std::string& b) { b[8] = 1; }, true},
      {"entries out of order", [](std::string& b) { std::swap_ranges(&b[512], &b[512 + 3], &b[512 + 7]); }, true},
      {"record number out of range", [](std::string& b) { b[512 + 3] = 50; }, true},
  };
  for (const auto& d : damages) {
    std::string b = sound;
    d.apply(b);
    if (b == "\x01")
      std::filesystem::remove(ndx);
    else
      write_bytes(ndx, b);
    Table t(path);
    t.add_index(ndx, "NUMERO");
    EXPECT_EQ(walk(t), (Recnos{2, 1, 3})) << d.what;
    EXPECT_TRUE(t.seek(9)) << d.what;
    const auto notices = t.take_notices();
    EXPECT_EQ(notices.size(), d.noticed ? 1u : 0u) << d.what;
    if (!notices.empty()) {
      EXPECT_NE(notices[0].find("LIQEMPRE.NDX"), std::string::npos) << notices[0];
    }
  }
  // an index file made for another key is rebuilt for the one asked
  Table t(path);
  t.add_index(ndx, "NOMBRE");
  EXPECT_EQ(t.take_notices().size(), 1u);
  EXPECT_EQ(walk(t), (Recnos{2, 1, 3}));
  EXPECT_TRUE(t.seek("I"));
}

TEST_F(TableEngine, ManyChangesSurviveReopeningAndReindex) {
  const auto path = make_declarants();
  const auto ndx = at("LIQEMPRE.NDX");
  const int n = 1500;  // enough key changes to rewrite the sorted part more than once
  {
    Table t(path);
    t.add_index(ndx, "NUMERO");
    for (int i = 1; i <= n; ++i) add(t, {{(i * 7) % 997, "X"}});
    for (std::uint32_t r = 1; r <= 400; ++r) {
      t.go_to(r);
      ASSERT_TRUE(t.lock_record());
      t.put("NUMERO", 998 - static_cast<int>(r % 500));
    }
    t.unlock();
  }
  const auto check = [&](Table& t) {
    std::vector<std::pair<double, std::uint32_t>> seen;
    for (t.go_top(); !t.eof(); t.skip()) seen.emplace_back(t.get("NUMERO").number(), t.recno());
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(n));
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(t.seek(998 - 37));
    EXPECT_EQ(t.recno(), 37u);
  };
  Table t(path);
  t.add_index(ndx, "NUMERO");
  check(t);
  t.reindex();
  check(t);
  EXPECT_TRUE(t.take_notices().empty());
}

TEST_F(TableEngine, ZapEmptiesTableAndIndexes) {
  const auto path = make_declarants();
  Table t(path, Access::Exclusive);
  t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  add(t, {{1, "A"}, {2, "B"}});
  t.zap();
  EXPECT_EQ(t.reccount(), 0u);
  EXPECT_TRUE(t.eof());
  EXPECT_FALSE(t.seek(1));
  add(t, {{3, "C"}});
  EXPECT_TRUE(t.seek(3));
  EXPECT_EQ(t.recno(), 1u);
}

}  // namespace
}  // namespace rt
