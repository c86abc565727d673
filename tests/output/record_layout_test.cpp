// The record engine's field pieces on declaration tables that keep their fields in different
// places.
#include "output/record_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/table/error.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

class RecordLayoutTest : public ::testing::Test {
 protected:
  // A one-record table of these fields, NOMBRE "ANA", IMPORTE 12.34 and N 7 where present.
  fs::path table_of(const std::string& name, const std::vector<rt::FieldSpec>& fields) {
    const fs::path path = temp_.path() / name;
    rt::Table::create(path, fields);
    rt::Table t(path);
    EXPECT_TRUE(t.append_blank());
    for (const rt::FieldSpec& f : fields) {
      if (f.name == "NOMBRE") t.put("NOMBRE", rt::Value("ana"));
      if (f.name == "IMPORTE") t.put("IMPORTE", rt::Value(12.34));
      if (f.name == "N") t.put("N", rt::Value(7.0));
    }
    t.unlock();
    return path;
  }

  testing_support::TempFolder temp_{"record_layout"};
};

// The same layout written from tables whose fields lie in other orders, one after another as
// a batch does, reads each field where each table keeps it; a table without one is refused.
TEST_F(RecordLayoutTest, AFieldPieceReadsItsFieldWhereverTheTableKeepsIt) {
  const RecordLayout layout =
      checked({"999", "1", {Page{11, {amount_field("IMPORTE", 5), text_field("NOMBRE", 4), count_field("N", 2)}}}});
  const rt::FieldSpec nombre{"NOMBRE", 'C', 10, 0}, importe{"IMPORTE", 'N', 10, 2}, n{"N", 'N', 2, 0};
  rt::Table first(table_of("A.DBF", {nombre, importe, n}));
  rt::Table second(table_of("B.DBF", {n, importe, nombre}));
  rt::Table third(table_of("C.DBF", {importe, nombre, n}));
  for (const rt::Table* declaration : {&first, &second, &third, &first}) {
    const std::string record = render_record(layout, {*declaration, *declaration, "6"});
    EXPECT_EQ(record.substr(record.size() - 11), "01234ANA 07") << declaration->name();
  }
  rt::Table without(table_of("D.DBF", {nombre, n}));
  EXPECT_THROW((void)render_record(layout, {without, without, "6"}), rt::TableError);
}

}  // namespace
}  // namespace taxelia
