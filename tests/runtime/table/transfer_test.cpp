// Appending another table's records, copying a table, and the fixed-width text export.
#include "runtime/table/error.h"
#include "runtime/table/transfer.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::read_bytes;
using testing::TableEngine;

// append_from matches fields by name and converts each value to its new field's type and width.
// Deleted source records are not carried, and the count of records appended is returned.
TEST_F(TableEngine, AppendFromMatchesFieldsByNameAndConverts) {
  // The previous edition's structure.
  const auto old_path = at("LIQEMPRE.DB1");
  Table::create(old_path, {{"NUMERO", 'N', 3}, {"NOMBRE", 'C', 30}, {"IVA", 'C', 4}, {"BANCO", 'C', 20},
                           {"CODIGO", 'C', 6}, {"ALTA", 'C', 8}, {"VIEJO", 'C', 5}, {"IMPORTE", 'N', 12, 3}});
  {
    Table old(old_path, Access::Exclusive);
    // ASSERT_TRUE inside this lambda returns only from the lambda, so a failed append skips the
    // puts but the test goes on.
    const auto fill = [&](int numero, const std::string& nombre, const std::string& codigo, double importe) {
      ASSERT_TRUE(old.append_blank());
      old.put("NUMERO", numero);
      old.put("NOMBRE", nombre);
      old.put("IVA", "AB");
      old.put("BANCO", "ES12 3456");
      old.put("CODIGO", codigo);
      old.put("ALTA", "20210115");
      old.put("VIEJO", "GONE");
      old.put("IMPORTE", importe);
    };
    fill(1, cp("PEÑA GARCÍA, JOSÉ MARÍA DEL RÍO"), " 0042", 1234.5678);
    fill(2, "BORRADO", "7", 0);
    // This marks the record just appended as deleted. The exclusive open lets it write without a
    // record lock.
    old.delete_record();
    fill(3, "TRES", "abc", -5);
  }
  // The new structure: NOMBRE narrower, BANCO wider, CODIGO now a number, ALTA a date,
  // IMPORTE with two decimals, VIEJO gone, NUEVO new.
  const auto path = at("LIQEMPRE.DBF");
  Table::create(path, {{"NUMERO", 'N', 3}, {"NOMBRE", 'C', 10}, {"BANCO", 'C', 24}, {"CODIGO", 'N', 4},
                       {"ALTA", 'D', 8}, {"NUEVO", 'C', 3}, {"IMPORTE", 'N', 10, 2}, {"IVA", 'C', 4}});
  Table t(path, Access::Exclusive);
  // The index is on NUMERO, so seek finds appended records by number; records appended later enter
  // it too.
  t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  // Three source records with record 2 deleted give 2.
  EXPECT_EQ(append_from(t, old_path), 2u);
  EXPECT_EQ(t.reccount(), 2u);

  t.seek(1);
  // NOMBRE narrows from 30 to 10 characters, so only the first ten bytes of the source name
  // remain.
  EXPECT_EQ(t.get("NOMBRE").text(), cp("PEÑA GARCÍ"));
  // BANCO widens from 20 to 24: the nine characters are padded with 15 blanks.
  EXPECT_EQ(t.get("BANCO").text(), "ES12 3456" + std::string(15, ' '));
  // CODIGO changes from text to N(4), so " 0042" is read as the number 42.
  EXPECT_EQ(t.get("CODIGO").number(), 42);
  EXPECT_EQ(t.get("ALTA").date(), make_date(2021, 1, 15));
  EXPECT_EQ(t.get("NUEVO").text(), "   ");
  // 1234.5678 is rounded to the new field's two decimals.
  EXPECT_EQ(t.get("IMPORTE").number(), 1234.57);
  EXPECT_EQ(t.get("IVA").text(), "AB  ");
  EXPECT_TRUE(t.seek(3));
  // "abc" holds no digits, so the numeric field gets 0.
  EXPECT_EQ(t.get("CODIGO").number(), 0);  // no digits
  EXPECT_EQ(t.get("IMPORTE").number(), -5);
  EXPECT_FALSE(t.seek(2));  // deleted in the source: not carried

  // A number too wide for its new field stops the append and names the record.
  const auto narrow = at("NARROW.DBF");
  // IMPORTE N(4,2) holds at most four characters, and 1234.5678 from source record 1 does not fit.
  // The append therefore throws on that record.
  Table::create(narrow, {{"IMPORTE", 'N', 4, 2}});
  Table n(narrow, Access::Exclusive);
  try {
    append_from(n, old_path);
    ADD_FAILURE() << "appended";
  } catch (const TableError& e) {
    EXPECT_NE(std::string(e.what()).find("record 1 of LIQEMPRE.DB1"), std::string::npos) << e.what();
  }
}

// sdf_text writes each visible record's fields at their widths, with no separator, then CR LF. The
// text ends with one closing byte, which is all an empty table gives.
TEST_F(TableEngine, SdfExportWritesFieldsBackToBack) {
  const auto path = at("PAPEL130.DBF");
  Table::create(path, {{"TEXTO", 'C', 12}, {"N", 'N', 5, 1}, {"F", 'D', 8}, {"L", 'L', 1}});
  Table t(path, Access::Exclusive);
  EXPECT_EQ(sdf_text(t), "\x1A");

  const auto line = [&](const std::string& text, double n, Date f, bool l) {
    ASSERT_TRUE(t.append_blank());
    t.put("TEXTO", text);
    t.put("N", n);
    t.put("F", f);
    t.put("L", l);
  };
  line("if exist 130", 3.25, make_date(2022, 4, 20), true);
  line("BORRADA", 0, Date{}, false);
  t.delete_record();
  line(cp("AÑO"), -1, Date{}, false);
  // 3.25 in N(5,1) becomes "  3.3", rounded half away to one decimal and right-aligned in five
  // characters. A blank date writes eight blanks, and the deleted line is left out.
  EXPECT_EQ(sdf_text(t),
            "if exist 130  3.320220420T\r\n" + cp("AÑO") + "          -1.0        F\r\n\x1A");
}

// Records NUMERO 3, 1, 2 become record numbers 1, 2, 3, and record 3 (NUMERO 2) is deleted.
// Copying in NUMERO index order therefore leaves 1 then 3.
TEST_F(TableEngine, CopyTableWritesTheVisibleRecordsInOrder) {
  const auto path = make_declarants();
  Table t(path);
  t.add_index(at("LIQEMPRE.NDX"), "NUMERO");
  add(t, {{3, "C"}, {1, "A"}, {2, "B"}});
  t.go_to(3);
  ASSERT_TRUE(t.lock_record());
  t.delete_record();
  t.unlock();
  copy_table(t, at("COPY.DBF"));
  // The second copy overwrites the file, so the count stays 2 rather than 4.
  copy_table(t, at("COPY.DBF"));  // replaces the earlier copy
  Table c(at("COPY.DBF"));
  EXPECT_EQ(c.reccount(), 2u);
  // The copy has no index, so natural order shows the index order it was written in.
  EXPECT_EQ(c.get("NUMERO").number(), 1);
  c.skip();
  EXPECT_EQ(c.get("NUMERO").number(), 3);
  EXPECT_EQ(c.fields().size(), t.fields().size());
}

}  // namespace
}  // namespace rt
