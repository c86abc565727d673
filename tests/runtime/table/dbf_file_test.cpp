// The bytes of the data file, the fields' stored forms, and damaged files.
#include <cstring>

#include "runtime/table/error.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::read_bytes;
using testing::TableEngine;
using testing::write_bytes;

// Reads n bytes at offset at as a little-endian number, starting from the highest byte; bytes 03
// 01 give 0x0103 = 259.
std::uint32_t le(const std::string& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

TEST_F(TableEngine, FileHasTheDbaseIIIBytes) {
  const auto path = make_declarants();
  std::string b = read_bytes(path);
  // 32 header bytes, one 32-byte descriptor for each of the five fields, and the 0x0D terminator:
  // 193 bytes; a new table adds only the 0x1A end mark after them.
  const std::size_t header = 32 + 5 * 32 + 1;
  ASSERT_EQ(b.size(), header + 1);
  EXPECT_EQ(b[0], 0x03);
  // The record count at offset 4 is zero, the header length is at offset 8 and the record length
  // at offset 10.
  EXPECT_EQ(le(b, 4, 4), 0u);
  EXPECT_EQ(le(b, 8, 2), header);
  // One delete-flag byte plus the field widths 3, 20, 10, 8 and 1 gives 43.
  EXPECT_EQ(le(b, 10, 2), 1u + 3 + 20 + 10 + 8 + 1);
  // In each descriptor the name is zero-padded at its start, the type is at byte 11, the width at
  // byte 16 and the decimals at byte 17.
  EXPECT_EQ(b.substr(32, 7), std::string("NUMERO\0", 7));
  EXPECT_EQ(b[32 + 11], 'N');
  EXPECT_EQ(b[32 + 16], 3);
  EXPECT_EQ(b[32 + 2 * 32 + 11], 'N');
  EXPECT_EQ(b[32 + 2 * 32 + 17], 2);  // IMPORTE decimals
  EXPECT_EQ(b[header - 1], 0x0D);
  EXPECT_EQ(b[header], 0x1A);
  const Ymd today_ymd = ymd(today());
  // Byte 1 holds the year of the last update counted from 1900, for example 122 for 2022.
  EXPECT_EQ(static_cast<unsigned char>(b[1]), today_ymd.year - 1900);

  {
    // The inner block closes the table before the bytes are read again.
    Table t(path, Access::Exclusive);
    ASSERT_TRUE(t.append_blank());
    t.put("NUMERO", 7);
    t.put("NOMBRE", cp("MUÑOZ"));
    t.put("IMPORTE", -1.005);
    t.put("FECHA", make_date(2022, 1, 31));
    t.put("ACTIVO", true);
    ASSERT_TRUE(t.append_blank());
    t.delete_record();
  }
  b = read_bytes(path);
  // Two 43-byte records after the 193-byte header, then the end mark: 280 bytes.
  ASSERT_EQ(b.size(), header + 2 * 43 + 1);
  EXPECT_EQ(le(b, 4, 4), 2u);
  // The record is the blank delete flag, NUMERO right-aligned in three bytes, NOMBRE padded to 20,
  // IMPORTE rounded to two decimals in ten bytes, the date as YYYYMMDD and T.
  EXPECT_EQ(b.substr(header, 43), " " + std::string("  7") + cp("MUÑOZ") + std::string(15, ' ') + "     -1.01" +
                                      "20220131" + "T");
  // A deleted record keeps its blanks and carries "*" as its flag.
  EXPECT_EQ(b.substr(header + 43, 43), "*" + std::string(42, ' '));
  EXPECT_EQ(b.back(), 0x1A);
}

// A value written into a field of one type and width, its stored bytes and what reads back;
// stored bytes wider than the field mean the value must be refused.
struct StoredCase {
  char type;
  std::size_t length;
  int decimals;
  Value value;
  std::string stored;
  // Empty Value() for the cases that must be refused, where nothing is read back.
  Value read_back;
};

TEST_F(TableEngine, FieldsStoreAndReadBack) {
  const std::string muñoz = cp("MUÑOZ");
  const std::vector<StoredCase> cases = {
      {'C', 8, 0, Value(muñoz), muñoz + "   ", Value(muñoz + "   ")},
      {'C', 3, 0, Value("ABCDEF"), "ABC", Value("ABC")},
      {'N', 8, 2, Value(12.345), "   12.35", Value(12.35)},
      {'N', 8, 2, Value(2.675), "    2.68", Value(2.68)},
      {'N', 8, 2, Value(-0.001), "    0.00", Value(0.0)},
      {'N', 3, 0, Value(5), "  5", Value(5)},
      {'N', 3, 0, Value(-99), "-99", Value(-99)},
      {'N', 10, 2, Value(99999.995), " 100000.00", Value(100000.0)},
      {'N', 8, 2, Value(999999.995), "1000000.00", Value()},
      {'N', 3, 0, Value(1000), "1000", Value()},
      {'D', 8, 0, Value(make_date(2022, 12, 31)), "20221231", Value(make_date(2022, 12, 31))},
      {'D', 8, 0, Value(Date{}), "        ", Value(Date{})},
      {'L', 1, 0, Value(true), "T", Value(true)},
      {'L', 1, 0, Value(false), "F", Value(false)},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Each case gets its own file, F1.DBF, F2.DBF and so on.
    const auto path = at("F" + std::to_string(++n) + ".DBF");
    Table::create(path, {FieldSpec{"F", c.type, c.length, c.decimals}});
    Table t(path, Access::Exclusive);
    ASSERT_TRUE(t.append_blank());
    // With one field and one record, the field is the last length bytes before the 0x1A end mark.
    const auto field_bytes = [&] {
      const std::string b = read_bytes(path);
      return b.substr(b.size() - 1 - c.length, c.length);
    };
    // For example 1000 needs four bytes in N(3), and 999999.995 rounds to "1000000.00", ten bytes
    // in N(8,2).
    if (c.stored.size() > c.length) {  // does not fit: refused, nothing written
      EXPECT_THROW(t.put(1, c.value), TableError) << n;
      // The refused put leaves the blank record's field as blanks.
      EXPECT_EQ(field_bytes(), std::string(c.length, ' ')) << n;
      continue;
    }
    t.put(1, c.value);
    EXPECT_EQ(field_bytes(), c.stored) << n;
    t.go_top();
    EXPECT_EQ(t.get(1), c.read_back) << n;
  }
}

TEST_F(TableEngine, FieldsByNameOrPositionAndTypeChecks) {
  Table t(make_declarants(), Access::Exclusive);
  ASSERT_TRUE(t.append_blank());
  // Field lookup ignores case and counts from 1; 0 means no such field.
  EXPECT_EQ(t.field_pos("nombre"), 2u);
  EXPECT_EQ(t.field_pos("NADA"), 0u);
  EXPECT_EQ(t.field(3).name, "IMPORTE");
  t.put("Nombre", "ANA");
  // A character field reads back padded with blanks to its width of 20.
  EXPECT_EQ(t.get(2).text(), "ANA" + std::string(17, ' '));
  EXPECT_THROW(t.get("NADA"), TableError);
  EXPECT_THROW(t.put("NUMERO", "12"), TableError);  // text into a number
  EXPECT_THROW(t.put("FECHA", 20220101), TableError);
  EXPECT_THROW(t.put("NUMERO", 1234), TableError);  // does not fit N(3)
  // The refused puts leave NUMERO blank, which reads as 0.
  EXPECT_EQ(t.get("NUMERO").number(), 0);
}

TEST_F(TableEngine, CreateRefusesBadStructuresAndExistingFiles) {
  const auto path = make_declarants();
  // The existing file is not overwritten.
  EXPECT_THROW(Table::create(path, {{"X", 'C', 1}}), TableError);  // never overwrites
  // The cases are: no fields, an empty name, a name longer than ten, width 0, width 255, type M,
  // four decimals in width 5, a date not eight wide, and two names differing only in case.
  const std::vector<std::vector<FieldSpec>> bad = {
      {},
      {{"", 'C', 5}},
      {{"TOO_LONG_NAME", 'C', 5}},
      {{"A", 'C', 0}},
      {{"A", 'C', 255}},
      {{"A", 'M', 10}},
      {{"A", 'N', 5, 4}},
      {{"A", 'D', 6}},
      {{"A", 'C', 5}, {"a", 'C', 5}},
  };
  int n = 0;
  for (const auto& fields : bad) EXPECT_THROW(Table::create(at("B" + std::to_string(++n) + ".DBF"), fields), TableError) << n;
}

// Damage done to a sound file with two records, and whether the engine must refuse it.
struct Damage {
  const char* what;
  std::function<void(std::string&)> apply;
};

TEST_F(TableEngine, DamagedHeadersGiveAnErrorNamingTheFile) {
  const auto path = make_declarants();
  {
    Table t(path, Access::Exclusive);
    // Two records make the sound file that each damage starts from.
    testing::TableEngine::add(t, {{1, "A"}, {2, "B"}});
  }
  const std::string sound = read_bytes(path);
  // Offsets 8 and 9 hold the header length, 10 the record length, 192 the terminator, 43 the first
  // field's type, 64 the second field's name and 80 its width.
  const Damage damages[] = {
      {"empty file", [](std::string& b) { b.clear(); }},
      {"cut inside the header", [](std::string& b) { b.resize(20); }},
      {"cut inside the fields", [](std::string& b) { b.resize(100); }},
      {"not a dBASE III table", [](std::string& b) { b[0] = 0x30; }},
      {"header length past the end", [](std::string& b) { b[8] = '\xFF'; b[9] = '\x7F'; }},
      {"header length too small", [](std::string& b) { b[8] = 10; b[9] = 0; }},
      {"record length wrong", [](std::string& b) { b[10] = 50; }},
      {"no terminator", [](std::string& b) { b[32 + 5 * 32] = 'X'; }},
      {"unknown field type", [](std::string& b) { b[32 + 11] = 'M'; }},
      {"field of width 0", [](std::string& b) { b[64 + 16] = 0; }},
      {"same field twice", [](std::string& b) { std::memcpy(&b[64], "NUMERO\0\0\0\0", 11); }},
      {"nameless field", [](std::string& b) { b[64] = 0; }},
  };
  for (const auto& d : damages) {
    std::string b = sound;
    d.apply(b);
    write_bytes(path, b);
    try {
      Table t(path);
      ADD_FAILURE() << d.what << ": opened";
    } catch (const TableError& e) {
      // The error must name the data file, whatever the damage.
      EXPECT_NE(std::string(e.what()).find("LIQEMPRE.DBF"), std::string::npos) << d.what << ": " << e.what();
    }
  }
  EXPECT_THROW(Table(at("NOSUCH.DBF")), TableError);
}

TEST_F(TableEngine, TableShorterThanItsHeaderIsRefusedWithBothCounts) {
  const auto path = make_declarants();
  {
    Table t(path, Access::Exclusive);
    testing::TableEngine::add(t, {{1, "A"}, {2, "B"}, {3, "C"}});
  }
  const std::string sound = read_bytes(path);
  const struct {
    const char* what;
    // The sound file is 193 header bytes, three 43-byte records and the end mark.
    std::size_t cut;  // bytes dropped from the end
    const char* held;
  } cuts[] = {{"inside the last record", 1 + 20, "holds 2"}, {"a whole record gone", 1 + 43, "holds 2"},
              {"every record gone", 1 + 3 * 43, "holds 0"}};
  for (const auto& c : cuts) {
    write_bytes(path, sound.substr(0, sound.size() - c.cut));
    try {
      Table t(path, Access::Shared);
      ADD_FAILURE() << c.what << ": opened";
    } catch (const TableError& e) {
      const std::string message = e.what();
      for (const char* part : {"LIQEMPRE.DBF", "counts 3", c.held})
        EXPECT_NE(message.find(part), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(read_bytes(path).size(), sound.size() - c.cut) << c.what << ": nothing written";
  }
}

TEST_F(TableEngine, RecordPastTheCountIsNotShownAndTheNextAppendMendsIt) {
  const auto path = make_declarants();
  {
    Table t(path, Access::Exclusive);
    testing::TableEngine::add(t, {{1, "A"}, {2, "B"}});
  }
  // An append interrupted after its record and before its count: part of a third record.
  std::string b = read_bytes(path);
  // Removes the 0x1A end mark, then adds 15 bytes of a third record while the header count stays
  // at 2.
  b.pop_back();
  b += " 3  C" + std::string(10, ' ');
  write_bytes(path, b);

  Table t(path, Access::Exclusive);
  // The header's count decides how many records there are, so the partial bytes are not a record.
  EXPECT_EQ(t.reccount(), 2u);
  EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{1, 2}));
  // The append takes record number 3 over the partial bytes; the file ends at 193 + 3 * 43 + 1
  // bytes with the count set to 3.
  ASSERT_TRUE(t.append_blank());
  EXPECT_EQ(t.recno(), 3u);
  t.put("NUMERO", 9);
  EXPECT_EQ(t.reccount(), 3u);
  const std::string mended = read_bytes(path);
  EXPECT_EQ(le(mended, 4, 4), 3u);
  EXPECT_EQ(mended.size(), 32 + 5 * 32 + 1 + 3 * 43 + 1u);
  EXPECT_EQ(mended.back(), 0x1A);
}

}  // namespace
}  // namespace rt
