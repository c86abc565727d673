// Tables written by this engine read by an independent reader, and tables written by another
// tool read by this engine (Debian's python3-dbfread and python3-dbf).
#include <cstdio>

#include "runtime/table/error.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "table_fixture.h"

namespace rt {
namespace {

using testing::TableEngine;

bool python_has(const std::string& module) {
  // std::system returns 0 only when the Python run that imports the module exits with status 0.
  return std::system(("/usr/bin/python3 -c 'import " + module + "' >/dev/null 2>&1").c_str()) == 0;
}

// Runs a Python script in folder and returns what it printed.
std::string run_python(const std::filesystem::path& folder, const std::string& script) {
  const auto file = folder / "script.py";
  testing::write_bytes(file, script);
  // The script runs inside folder so its relative table names reach the test's files.
  const std::string command = "cd '" + folder.string() + "' && /usr/bin/python3 script.py";
  FILE* pipe = popen(command.c_str(), "r");
  // If the pipe cannot be opened, the result is empty, and the caller's comparison fails.
  if (!pipe) return {};
  std::string out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

TEST_F(TableEngine, IndependentReaderReadsOurTables) {
  // Without dbfread, the test is skipped rather than failed.
  if (!python_has("dbfread")) GTEST_SKIP() << "/usr/bin/python3 cannot import dbfread";
  Table::create(at("LIQEMPRE.DBF"), {{"NOMBRE", 'C', 12}, {"NUMERO", 'N', 3}, {"IMPORTE", 'N', 10, 2},
                                     {"FECHA", 'D', 8}, {"ACTIVO", 'L', 1}});
  {
    Table t(at("LIQEMPRE.DBF"));
    const auto row = [&](const std::string& nombre, int numero, double importe, Date fecha, bool activo) {
      ASSERT_TRUE(t.append_blank());
      t.put("NOMBRE", cp(nombre));
      t.put("NUMERO", numero);
      t.put("IMPORTE", importe);
      t.put("FECHA", fecha);
      t.put("ACTIVO", activo);
    };
    // NOMBRE is C(12), so the 13-letter name is cut to "MUÑOZ ÁLVARE", as the expected output
    // shows.
    row("MUÑOZ ÁLVAREZ", 5, -1234.5, make_date(2022, 3, 31), true);
    row("BORRADO", 6, 0, Date{}, false);
    // Marks the second record deleted, so the reader lists it under deleted and not under records.
    t.delete_record();
    row("Çé", 998, 0.01, Date{}, false);
    t.unlock();
  }
  const std::string out = run_python(dir_, R"(
import dbfread, json
t = dbfread.DBF('LIQEMPRE.DBF', load=True)
def rows(rs):
    return [[r['NOMBRE'], r['NUMERO'], r['IMPORTE'], r['FECHA'] and r['FECHA'].isoformat(), r['ACTIVO']] for r in rs]
print(json.dumps({'encoding': t.encoding, 'records': rows(t.records), 'deleted': rows(t.deleted)}, ensure_ascii=False))
)");
  // Empty dates come back as null, and the reader reports the table's encoding as cp850.
  EXPECT_EQ(out,
            R"({"encoding": "cp850", "records": [["MUÑOZ ÁLVARE", 5, -1234.5, "2022-03-31", true], )"
            R"(["Çé", 998, 0.01, null, false]], "deleted": [["BORRADO", 6, 0.0, null, false]]})"
            "\n");
}

TEST_F(TableEngine, TablesWrittenByAnotherToolAreRead) {
  if (!python_has("dbf")) GTEST_SKIP() << "/usr/bin/python3 cannot import dbf";
  const std::string out = run_python(dir_, R"(
import dbf, datetime
t = dbf.Table('OTHER.DBF', 'NOMBRE C(12); NUMERO N(5,0); IMPORTE N(9,2); FECHA D; ACTIVO L',
              dbf_type='db3', codepage='cp850')
t.open(dbf.READ_WRITE)
t.append(('MUÑOZ', 7, -12.5, datetime.date(2022, 3, 1), True))
t.append(('BORRADO', 8, 0, None, False))
t.append(('ÁLVAREZ', 9, 1234.56, None, None))
dbf.delete(t[1])
t.close()
print('ok')
)");
  ASSERT_EQ(out, "ok\n");
  // The other tool's table opens on record 1.
  Table t(at("OTHER.DBF"));
  EXPECT_EQ(t.reccount(), 3u);
  EXPECT_EQ(t.get("NOMBRE").text(), cp("MUÑOZ       "));
  EXPECT_EQ(t.get("NUMERO").number(), 7);
  EXPECT_EQ(t.get("IMPORTE").number(), -12.5);
  EXPECT_EQ(t.get("FECHA").date(), make_date(2022, 3, 1));
  EXPECT_TRUE(t.get("ACTIVO").logical());
  // Record 2 is deleted and hidden, so one skip goes from record 1 to record 3.
  t.skip();  // the deleted record is hidden
  EXPECT_EQ(t.recno(), 3u);
  EXPECT_EQ(t.get("NOMBRE").text(), cp("ÁLVAREZ     "));
  EXPECT_EQ(t.get("IMPORTE").number(), 1234.56);
  EXPECT_TRUE(t.get("FECHA").date().empty());
  EXPECT_FALSE(t.get("ACTIVO").logical());  // stored "?"
  // With deleted records visible, go_to can land on record 2 and read its fields.
  set_deleted_visible(true);
  t.go_to(2);
  EXPECT_TRUE(t.deleted());
  EXPECT_EQ(t.get("NUMERO").number(), 8);

  // and it takes an index and new records like our own tables
  t.add_index(at("OTHER.NDX"), "upper(NOMBRE)");
  // upper changes only a..z, so "Á" stays as it is and "ÁL" is a prefix of the key for ÁLVAREZ.
  EXPECT_TRUE(t.seek(cp("ÁL")));
  EXPECT_EQ(t.recno(), 3u);
  ASSERT_TRUE(t.append_blank());
  t.put("NOMBRE", "ZETA");
  t.unlock();
  // The record appended with the index open is in the index at once, as record 4.
  EXPECT_TRUE(t.seek("ZE"));
  EXPECT_EQ(t.recno(), 4u);
}

}  // namespace
}  // namespace rt
