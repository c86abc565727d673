// The start of a new edition on real folders: a kit alone, a previous edition to carry over,
// tables of older structures, old copies left by earlier editions, failures, and two
// workstations starting at once.
#include "shell/migration.h"

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "migration_fixture.h"
#include "runtime/table/error.h"
#include "shell/migration_files.h"
#include "shell/table_set.h"

namespace taxelia::testing {
namespace {

using ::testing::HasSubstr;

// Collects the names of the edition's tables whose role is Data, in registry order; these are the
// tables lay_templates writes as .RES templates and migrate_edition turns into .DBF files.
std::vector<std::string> data_tables() {
  std::vector<std::string> names;
  for (const auto& table : edition_tables())
    if (table.role == TableRole::Data) names.push_back(table.name);
  return names;
}

// A value that is not empty for a field of that kind.
rt::Value something_for(const rt::FieldSpec& field) {
  // Picks a value by the field's type letter so that the field cannot read back as empty; any
  // other letter, such as a character field, gets "X".
  switch (field.type) {
    case 'N': return 1;
    case 'D': return rt::make_date(2021, 6, 30);
    case 'L': return true;
    default: return "X";
  }
}

// The record with every named field holding something.
Record filled(const std::string& table, const std::vector<std::string>& names, Record record) {
  // field_position counts from 1, hence the "- 1"; each named field is appended after the record's
  // own fields, so append_records puts it after them.
  const auto& fields = structure_of(table);
  for (const auto& name : names) record.emplace_back(name, something_for(fields[field_position(fields, name) - 1]));
  return record;
}

// How the named fields read when empty: 0 with the field's decimals, or nothing.
std::string empty_row(const std::string& table, const std::vector<std::string>& names) {
  // Builds the row that rows() prints for the same names once they are cleared, e.g. a character
  // field then a numeric field with two decimals read "|0.00".
  const auto& fields = structure_of(table);
  std::string row;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto& field = fields[field_position(fields, names[i]) - 1];
    if (i > 0) row += '|';
    if (field.type == 'N') row += rt::fixed(0, field.decimals);
  }
  return row;
}

// These bytes are not an index; a later check of whether the .NDX still exists shows whether
// migration removed it or left it alone.
void write_stale_index(const fs::path& path) { std::ofstream(path, std::ios::binary) << "an index of older tables"; }

// With only the kit laid, one start must turn every data template into its table; later starts
// must then find nothing to do.
TEST(Migration, AKitAloneBecomesTheTablesAndLaterStartsChangeNothing) {
  EditionFolder office;
  migrate_edition();
  for (const auto& table : data_tables()) {
    SCOPED_TRACE(table);
    EXPECT_FALSE(fs::exists(office / (table + ".RES")));
    EXPECT_EQ(described_table(office / (table + ".DBF")), described(structure_of(table)));
  }
  // Only the data templates are taken in; the settings template is left for the settings to take.
  EXPECT_TRUE(fs::exists(office / "LIQMEMOR.RES")) << "the settings template is for the settings to take";

  // Opening the table set builds the indexes, which the migration itself does not leave behind.
  open_table_set();
  for (const char* index :
       {"LIQTEXTO.NDX", "LIQEMPRE.NDX", "LIQRETEN.NDX", "LIQFRACC.NDX", "LIQIVA.NDX", "LIQSOCIE.NDX"})
    EXPECT_TRUE(fs::exists(office / index)) << index;
  // Closed so that the snapshot and the next start see the files as the program left them.
  areas().close_all();

  // Byte-for-byte snapshot, so any write by the second start shows.
  const auto before = contents(office.folder());
  {
    // A shared open here does not stop the start, unlike the start in
    // AWorkstationWorkingInTheFolderStopsItWithAClearMessage, because no template is left to take
    // in.
    const rt::Table working(office / "LIQTEXTO.DBF", rt::Access::Shared);  // another workstation at work
    migrate_edition();
  }
  EXPECT_TRUE(contents(office.folder()) == before) << "a second start changed the folder";

  // An index erased while the program was closed is built again at the next start.
  fs::remove(office / "LIQIVA.NDX");
  migrate_edition();
  open_table_set();
  EXPECT_TRUE(fs::exists(office / "LIQIVA.NDX"));
}

// Amount fields set by filled() in last year's records; after carrying over they must read as
// empty_row, while the names stay.
const std::vector<std::string> kPayeeAmounts = {"TABLA",  "REDUCC", "GASTOS",   "PENSIO",   "ANUALI",
                                                "SEGSOC", "MUTUAL", "PLANES",   "ILTRETRI", "ILTRETEN",
                                                "ILTREPER", "ILTESPEC", "ILTINGRE"};
const std::vector<std::string> kThirdPartyAmounts = {
    "COMPRAS",  "ARRENCOM", "VENTAS",   "SEGUROS",  "ARRENVEN", "PAGOS", "ADQUIPUB", "SUBVEPUB", "VENTAAGE",
    "COMPRAGE", "EFECTIVO", "INMUEBLE", "EFECEJER", "C1T",      "C2T",   "C3T",      "C4T",      "V1T",
    "V2T",      "V3T",      "V4T",      "I1T",      "I2T",      "I3T",   "I4T",      "IVACAJA"};
const std::vector<std::string> kOperatorAmounts = {
    "COMPRAS",   "COMPRSER",  "VENTAS",   "VENTASER", "VENTATRI",  "RECTICOM",  "RECTICSER", "RECTIVEN",
    "RECTIVSER", "RECTITRI",  "ANTERCOM", "ANTERCSER", "ANTERVEN", "ANTERVSER", "ANTERTRI",  "EJERCCOM",
    "EJERCCSER", "EJERCVEN",  "EJERCVSER", "EJERCTRI", "PERIOCOM", "PERIOCSER", "PERIOVEN",  "PERIOVSER",
    "PERIOTRI"};

// Only the previous edition's folder holds data; the office folder has the kit and a copy of its
// landlords.
TEST(Migration, CarriesThePreviousEditionOver) {
  EditionFolder office;
  const fs::path previous = office.previous();
  // Declarants of an older structure (50 fields), with last year's VAT letters, 190 states
  // and working marks.
  struct Declarant {
    int number;
    const char* letters_then;
    const char* letters_now;
  };
  // Each declarant's VAT letters last year and what migration must turn them into: A and AB become
  // A, B and BF become C, C becomes D, E and empty stay.
  const Declarant declarants[] = {{1, "A", "A"}, {2, "AB", "A"}, {3, "B", "C"}, {4, "BF", "C"},
                                  {5, "C", "D"}, {6, "E", "E"},  {7, "", ""}};
  std::vector<Record> last_year;
  std::vector<std::string> expected;
  for (const auto& d : declarants) {
    last_year.push_back({{"NUMERO", d.number}, {"IVA", d.letters_then}, {"ESTADO", "+ "}, {"CARACTER", "R "}});
    // ESTADO and CARACTER must come out empty for every declarant, hence the two trailing
    // separators.
    expected.push_back(std::to_string(d.number) + "|" + d.letters_now + "||");
  }
  write_table(previous / "LIQEMPRE.DBF", first_fields("LIQEMPRE", 50), last_year);

  // Last year's 390 per declarant, with FINCOMP as the balance carried into the first 303 as
  // COMPENANT.
  auto annual = [](int declarant, double balance) {
    return Record{{"PERIODO", "21  "}, {"MODELO", "390"}, {"EMPRESA", declarant}, {"FINCOMP", balance}};
  };
  // Traced expectations: declarant 5's zero balance gives no 303; declarant 9, absent from the
  // declarants, still gets one for the first quarter; declarants 3 and 4, now C, get January.
  write_table(previous / "LIQ390.DBF", structure_of("LIQ390"),
              {annual(1, 1500), annual(3, 250.5), annual(4, 10), annual(5, 0), annual(9, 5)});

  // Only instalments of period 213P with a non-zero INGRESO are expected to carry over, as 221P
  // keeping BASEANT and CUOTAANT: declarant 2 (due 0), the 212P and the 1233 are dropped.
  auto instalment = [](const char* period, int declarant, double due, double base, double quota) {
    return Record{{"PERIODO", period}, {"MODELO", "202"},   {"EMPRESA", declarant},
                  {"INGRESO", due},    {"BASEANT", base}, {"CUOTAANT", quota}};
  };
  write_table(previous / "LIQSOCIE.DBF", structure_of("LIQSOCIE"),
              {instalment("213P", 1, 100, 1000, 180), instalment("213P", 2, 0, 500, 90),
               instalment("212P", 3, 50, 400, 72), instalment("1233", 4, 70, 300, 54),
               instalment("213P", 6, 20, 200, 36)});

  write_table(previous / "LIQPERCE.DBF", structure_of("LIQPERCE"),
              {filled("LIQPERCE", kPayeeAmounts, {{"NUMEMPRE", 1}, {"NUMERO", 1}, {"NOMBRE", "PERCEPTOR"}})});
  write_table(previous / "LIQTERCE.DBF", structure_of("LIQTERCE"),
              {filled("LIQTERCE", kThirdPartyAmounts, {{"NUMEMPRE", 1}, {"NUMERO", 1}, {"NOMBRE", "TERCERO"}})});
  write_table(previous / "LIQOPERA.DBF", structure_of("LIQOPERA"),
              {filled("LIQOPERA", kOperatorAmounts, {{"NUMEMPRE", 1}, {"NUMERO", 1}, {"NOMBRE", "OPERADOR"}})});
  // The office's own copy of its landlords wins over the previous edition's table.
  write_table(previous / "LIQARREN.DBF", structure_of("LIQARREN"), {{{"NUMEMPRE", 1}, {"NOMBRE", "PASADO"}}});
  write_table(office / "LIQARREN.ANT", structure_of("LIQARREN"),
              {{{"NUMEMPRE", 1}, {"NOMBRE", "COPIA"}, {"RENDIDIN", 5}}});

  // Tables the migration appends to; each gets a stale index that must be gone afterwards.
  const std::vector<std::string> appended_to = {"LIQEMPRE", "LIQIVA",   "LIQSOCIE", "LIQPERCE",
                                                "LIQARREN", "LIQTERCE", "LIQOPERA"};
  for (const auto& table : appended_to) write_stale_index(office / (table + ".NDX"));
  // Not a table of this list, yet its index must also be removed.
  write_stale_index(office / "LIQEMPNO.NDX");

  migrate_edition();

  EXPECT_EQ(described_table(office / "LIQEMPRE.DBF"), described(structure_of("LIQEMPRE")));
  EXPECT_EQ(rows(office / "LIQEMPRE.DBF", {"NUMERO", "IVA", "ESTADO", "CARACTER"}), expected);
  // The year's first 303: January for the monthly letters B and C, the first quarter otherwise.
  EXPECT_EQ(rows(office / "LIQIVA.DBF", {"PERIODO", "MODELO", "EMPRESA", "COMPENANT"}),
            (std::vector<std::string>{"221T|303|1|1500.00", "2201|303|3|250.50", "2201|303|4|10.00",
                                      "221T|303|9|5.00"}));
  EXPECT_EQ(rows(office / "LIQSOCIE.DBF", {"PERIODO", "MODELO", "EMPRESA", "BASEANT", "CUOTAANT"}),
            (std::vector<std::string>{"221P|202|1|1000.00|180.00", "221P|202|6|200.00|36.00"}));
  EXPECT_EQ(rows(office / "LIQPERCE.DBF", {"NOMBRE"}), std::vector<std::string>{"PERCEPTOR"});
  EXPECT_EQ(rows(office / "LIQPERCE.DBF", kPayeeAmounts),
            std::vector<std::string>{empty_row("LIQPERCE", kPayeeAmounts)});
  EXPECT_EQ(rows(office / "LIQTERCE.DBF", {"NOMBRE"}), std::vector<std::string>{"TERCERO"});
  EXPECT_EQ(rows(office / "LIQTERCE.DBF", kThirdPartyAmounts),
            std::vector<std::string>{empty_row("LIQTERCE", kThirdPartyAmounts)});
  EXPECT_EQ(rows(office / "LIQOPERA.DBF", {"NOMBRE"}), std::vector<std::string>{"OPERADOR"});
  EXPECT_EQ(rows(office / "LIQOPERA.DBF", kOperatorAmounts),
            std::vector<std::string>{empty_row("LIQOPERA", kOperatorAmounts)});
  EXPECT_EQ(rows(office / "LIQARREN.DBF", {"NOMBRE", "RENDIDIN"}), std::vector<std::string>{"COPIA|5.00"});

  for (const auto& table : appended_to) EXPECT_FALSE(fs::exists(office / (table + ".NDX"))) << table;
  EXPECT_FALSE(fs::exists(office / "LIQEMPNO.NDX"));

  // The table set builds the indexes again; the first period's key finds the first 303.
  open_table_set();
  // The table set opens LIQIVA under the alias "IVA".
  rt::Table* vat = areas().find("IVA");
  ASSERT_NE(vat, nullptr);
  // The sought key is the period 221T followed by the model 303.
  EXPECT_TRUE(vat->seek(rt::Value("221T303")));
  EXPECT_EQ(vat->get("EMPRESA").number(), 1);
}

// Tables of an older structure in the folder, each holding records 11 and 12 (and a deleted one
// between them) and an index of its own.
TEST(Migration, OlderStructuresAreReplacedHoldingTheirRecords) {
  // Replaced: new structure with the records. ReplacedKeepingOldCopy: the same plus a .DB1 in the
  // old structure. SetAside: new structure left empty, old table kept as .DB1. Kept: old structure
  // and its index untouched.
  enum class Outcome { Replaced, ReplacedKeepingOldCopy, SetAside, Kept };
  struct Case {
    const char* table;
    std::vector<rt::FieldSpec> old;
    Outcome outcome;
  };
  const std::vector<Case> cases = {
      {"LIQEMPRE", first_fields("LIQEMPRE", 50), Outcome::Replaced},
      {"LIQRETEN", with_width("LIQRETEN", "BANCO", 20), Outcome::Replaced},
      {"LIQFRACC", with_width("LIQFRACC", "BANCO", 20), Outcome::Replaced},
      {"LIQIVA", first_fields("LIQIVA", structure_of("LIQIVA").size() - 1), Outcome::Kept},
      {"LIQSOCIE", with_width("LIQSOCIE", "BANCO", 20), Outcome::Replaced},
      {"LIQPERCE", first_fields("LIQPERCE", 52), Outcome::Replaced},
      {"LIQRETRI", first_fields("LIQRETRI", 10), Outcome::Replaced},
      {"LIQ390", first_fields("LIQ390", 328), Outcome::SetAside},
      {"LIQARREN", first_fields("LIQARREN", 28), Outcome::Replaced},
      {"LIQTERCE", first_fields("LIQTERCE", 45), Outcome::ReplacedKeepingOldCopy},
      {"LIQOPERA", first_fields("LIQOPERA", 29), Outcome::Replaced},
  };
  EditionFolder office;
  // The first field gets n as a number or as text by its type, so its column reads back as 11 or
  // 12.
  auto record = [](const rt::FieldSpec& first, int n) {
    return Record{{first.name, first.type == 'N' ? rt::Value(n) : rt::Value(std::to_string(n))}};
  };
  for (const Case& c : cases) {
    const fs::path table = office / (std::string(c.table) + ".DBF");
    // Record 2 (99) is deleted at once; rows() reads only visible records, so 99 must show
    // nowhere.
    write_table(table, c.old, {record(c.old.front(), 11), record(c.old.front(), 99), record(c.old.front(), 12)});
    delete_record(table, 2);
    write_stale_index(office / (std::string(c.table) + ".NDX"));
  }

  migrate_edition();

  const std::vector<std::string> records = {"11", "12"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string name = c.table;
    const std::string first = c.old.front().name;
    EXPECT_FALSE(fs::exists(office / (name + ".RES")));
    // Neither the template nor a temporary .$$$ may be left behind.
    EXPECT_FALSE(fs::exists(office / (name + ".$$$")));
    const bool kept = c.outcome == Outcome::Kept;
    EXPECT_EQ(described_table(office / (name + ".DBF")), described(kept ? c.old : structure_of(name)));
    EXPECT_EQ(rows(office / (name + ".DBF"), {first}),
              c.outcome == Outcome::SetAside ? std::vector<std::string>{} : records);
    // Migration removes a table's index unless it keeps the table.
    EXPECT_EQ(fs::exists(office / (name + ".NDX")), kept);
    const bool old_copy = c.outcome == Outcome::SetAside || c.outcome == Outcome::ReplacedKeepingOldCopy;
    // ASSERT, so the .DB1 reads below never run on a file that is not there.
    ASSERT_EQ(fs::exists(office / (name + ".DB1")), old_copy);
    if (old_copy) {
      EXPECT_EQ(described_table(office / (name + ".DB1")), described(c.old));
      EXPECT_EQ(rows(office / (name + ".DB1"), {first}), records);
    }
  }
}

// This edition's summaries laid before the ordinary regime had lines at 0 % and 5 % (spare
// fields in their place) are carried into the structure that has them, figures and all.
TEST(Migration, ThisEditionsSummariesWithoutTheZeroAndFivePercentLinesAreCarried) {
  EditionFolder office;
  // Same field count as the edition's LIQ390: the four 0 % and 5 % fields are dropped and four
  // numeric 14.2 spares are added at the end.
  std::vector<rt::FieldSpec> old;
  for (const rt::FieldSpec& f : structure_of("LIQ390"))
    if (f.name != "ORDBAS0" && f.name != "ORDCUO0" && f.name != "ORDBAS5" && f.name != "ORDCUO5") old.push_back(f);
  for (const char* spare : {"RESERVA90", "RESERVA91", "RESERVA92", "RESERVA93"}) old.push_back({spare, 'N', 14, 2});
  write_table(office / "LIQ390.DBF", old, {{{"EMPRESA", 7}, {"ORDBAS3", 1000}}});

  migrate_edition();

  EXPECT_EQ(described_table(office / "LIQ390.DBF"), described(structure_of("LIQ390")));
  EXPECT_EQ(rows(office / "LIQ390.DBF", {"EMPRESA", "ORDBAS3", "ORDBAS0"}), (std::vector<std::string>{"7|1000.00|0.00"}));
  // Unlike a 390 of 328 fields, this one is not set aside.
  EXPECT_FALSE(fs::exists(office / "LIQ390.DB1"));
}

// Old structures of payees and operators, with declarants already of the current structure.
TEST(Migration, ReplacingPayeesAndOperatorsClearsWhatTheNewYearStartsWithout) {
  EditionFolder office;
  write_table(office / "LIQEMPRE.DBF", structure_of("LIQEMPRE"),
              {{{"NUMERO", 1}, {"ESTADO", "+ "}}, {{"NUMERO", 2}, {"ESTADO", "- "}}});
  write_table(office / "LIQPERCE.DBF", first_fields("LIQPERCE", 52), {{{"NUMEMPRE", 1}, {"NUMERO", 1}}});
  write_table(office / "LIQOPERA.DBF", first_fields("LIQOPERA", 29),
              {{{"NUMEMPRE", 1}, {"NUMERO", 0}, {"NOMBRE", "RECIBO 1"}, {"NIF", "X1"}},
               {{"NUMEMPRE", 1}, {"NUMERO", 1}, {"NOMBRE", "OPERADOR"}, {"NIF", "X2"}}});

  migrate_edition();

  // Both declarants lose ESTADO, whatever it held.
  EXPECT_EQ(rows(office / "LIQEMPRE.DBF", {"NUMERO", "ESTADO"}), (std::vector<std::string>{"1|", "2|"}))
      << "every 190 starts unfinished again";
  // The operators' header record (NUMERO 0) loses its name and NIF; operator 1 keeps both.
  EXPECT_EQ(rows(office / "LIQOPERA.DBF", {"NUMERO", "NOMBRE", "NIF"}),
            (std::vector<std::string>{"0||", "1|OPERADOR|X2"}));
}

// Tables of the current structure keep their records and indexes; only the payees' header
// records lose last year's receipt when one of them holds this year's.
TEST(Migration, CurrentStructuresKeepTheirTablesAndIndexes) {
  struct Case {
    const char* header_nif;
    std::vector<std::string> payees;
  };
  // Expected payees per header NIF: with the first, both declarants' headers lose name and NIF,
  // declarant 2's too; with the second, all three records stay as written.
  const Case cases[] = {
      {"ABCDEF22X", {"1|0||", "1|1|PERCEPTOR|12345678Z", "2|0||"}},
      {"ABCDEF21X", {"1|0|RECIBO|ABCDEF21X", "1|1|PERCEPTOR|12345678Z", "2|0|OTRO|B1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header_nif);
    EditionFolder office;
    // The first start lays every table in the current structure.
    migrate_edition();
    append_records(office / "LIQPERCE.DBF",
                   {{{"NUMEMPRE", 1}, {"NUMERO", 0}, {"NOMBRE", "RECIBO"}, {"NIF", c.header_nif}},
                    {{"NUMEMPRE", 1}, {"NUMERO", 1}, {"NOMBRE", "PERCEPTOR"}, {"NIF", "12345678Z"}},
                    {{"NUMEMPRE", 2}, {"NUMERO", 0}, {"NOMBRE", "OTRO"}, {"NIF", "B1"}}});
    // The declaration tables hold a return each: an empty one would take the template.
    for (const char* table : {"LIQRETEN", "LIQFRACC"})
      append_records(office / (std::string(table) + ".DBF"), {{{"PERIODO", "221T"}}});
    // Opening the set and LIQPERCE in area 7 builds their indexes, so the snapshot holds them.
    open_table_set();
    open_in_area(7, "LIQPERCE", "PERCE");
    areas().close_all();
    auto before = contents(office.folder());
    // Left out of the snapshot because its header records may change.
    before.erase("LIQPERCE.DBF");

    // Templates laid again, as a reinstall does; the comparison below also needs that none of
    // these .RES files is left after the start.
    lay_templates(office.folder());
    migrate_edition();

    auto after = contents(office.folder());
    after.erase("LIQPERCE.DBF");
    EXPECT_TRUE(after == before) << "a table of the current structure or its index changed";
    EXPECT_EQ(rows(office / "LIQPERCE.DBF", {"NUMEMPRE", "NUMERO", "NOMBRE", "NIF"}), c.payees);
  }
}

TEST(Migration, AnEarlierOldCopyIsNeverTakenInNorOverwritten) {
  EditionFolder office;
  // A table with an old copy beside it: migration must not read the .DB1 or write over it.
  write_table(office / "LIQEMPRE.DBF", first_fields("LIQEMPRE", 50), {{{"NUMERO", 1}}});
  write_table(office / "LIQEMPRE.DB1", first_fields("LIQEMPRE", 50), {{{"NUMERO", 99}}});
  write_table(office / "LIQ390.DBF", first_fields("LIQ390", 328), {{{"EMPRESA", 1}}});
  // LIQ390 at 328 fields is set aside; the new copy takes .DB1 and the earlier .DB1 (98) must move
  // to .DB2.
  write_table(office / "LIQ390.DB1", first_fields("LIQ390", 300), {{{"EMPRESA", 98}}});
  write_table(office / "LIQTERCE.DBF", first_fields("LIQTERCE", 45), {{{"NUMEMPRE", 1}}});
  write_table(office / "LIQTERCE.DB1", first_fields("LIQTERCE", 40), {{{"NUMEMPRE", 97}}});
  // For LIQTERCE the new copy takes .DB1, .DB2 (96) stays and the earlier .DB1 (97) must move to
  // the first free name, .DB3.
  write_table(office / "LIQTERCE.DB2", first_fields("LIQTERCE", 40), {{{"NUMEMPRE", 96}}});

  migrate_edition();

  using Rows = std::vector<std::string>;
  EXPECT_EQ(rows(office / "LIQEMPRE.DBF", {"NUMERO"}), Rows{"1"});
  EXPECT_EQ(rows(office / "LIQEMPRE.DB1", {"NUMERO"}), Rows{"99"});
  EXPECT_EQ(rows(office / "LIQ390.DBF", {"EMPRESA"}), Rows{});
  EXPECT_EQ(rows(office / "LIQ390.DB1", {"EMPRESA"}), Rows{"1"});
  EXPECT_EQ(rows(office / "LIQ390.DB2", {"EMPRESA"}), Rows{"98"});
  EXPECT_EQ(rows(office / "LIQTERCE.DBF", {"NUMEMPRE"}), Rows{"1"});
  EXPECT_EQ(rows(office / "LIQTERCE.DB1", {"NUMEMPRE"}), Rows{"1"});
  EXPECT_EQ(rows(office / "LIQTERCE.DB2", {"NUMEMPRE"}), Rows{"96"});
  EXPECT_EQ(rows(office / "LIQTERCE.DB3", {"NUMEMPRE"}), Rows{"97"});
}

// The append into the new structure fails part way; the start must throw and leave the older
// table, its records and its template as they were.
TEST(Migration, AFailedAppendLeavesTheOlderTableWholeUntilTheNextStart) {
  EditionFolder office;
  // A declarant number too wide for the new structure's three digits.
  const std::vector<rt::FieldSpec> old = {{"NUMERO", 'N', 5, 0}, {"NOMBRE", 'C', 35, 0}};
  write_table(office / "LIQEMPRE.DBF", old, {{{"NUMERO", 12345}, {"NOMBRE", "ANA"}}});

  try {
    migrate_edition();
    FAIL() << "the migration went on";
  } catch (const MigrationError& e) {
    EXPECT_THAT(e.what(), HasSubstr("LIQEMPRE.DBF"));
    EXPECT_THAT(e.what(), HasSubstr("keeps its older structure and all its records"));
  }
  EXPECT_EQ(described_table(office / "LIQEMPRE.DBF"), described(old));
  EXPECT_EQ(rows(office / "LIQEMPRE.DBF", {"NUMERO", "NOMBRE"}), std::vector<std::string>{"12345|ANA"});
  // The template stays, so the next start can try again.
  EXPECT_TRUE(fs::exists(office / "LIQEMPRE.RES"));
  EXPECT_FALSE(fs::exists(office / "LIQEMPRE.$$$"));

  {
    // The table holds one record, whose number is set to a value that fits three digits.
    rt::Table declarants(office / "LIQEMPRE.DBF", rt::Access::Exclusive);
    declarants.put("NUMERO", 5);
  }
  // The same start now succeeds with the record carried.
  migrate_edition();
  EXPECT_EQ(rows(office / "LIQEMPRE.DBF", {"NUMERO", "NOMBRE"}), std::vector<std::string>{"5|ANA"});
}

TEST(MigrationFiles, RenamesGiveWayQuietlyOnlyToAMissingSourceOrAnExistingTarget) {
  testing_support::TempFolder folder;
  std::ofstream(folder / "A.RES") << "template";
  std::ofstream(folder / "B.DBF") << "table";

  // A missing source and an existing target both give false, and the target keeps its bytes.
  EXPECT_FALSE(migration::rename_quietly(folder / "NONE.RES", folder / "NONE.DBF"));
  EXPECT_FALSE(migration::rename_quietly(folder / "A.RES", folder / "B.DBF"));
  EXPECT_EQ(file_bytes(folder / "B.DBF"), "table");
  EXPECT_TRUE(migration::rename_quietly(folder / "A.RES", folder / "A.DBF"));
  EXPECT_EQ(file_bytes(folder / "A.DBF"), "template");

  // Any other failure is an error naming both files.
  try {
    // The target folder does not exist: a failure that must throw rather than return false.
    migration::rename_quietly(folder / "A.DBF", folder / "GONE" / "A.DBF");
    FAIL() << "a failed rename passed in silence";
  } catch (const MigrationError& e) {
    EXPECT_THAT(e.what(), HasSubstr((folder / "A.DBF").string()));
    EXPECT_THAT(e.what(), HasSubstr((folder / "GONE" / "A.DBF").string()));
  }
}

TEST(Migration, AWorkstationWorkingInTheFolderStopsItWithAClearMessage) {
  EditionFolder office;
  // A shared open counts as a workstation at work; while templates remain, the start must refuse
  // and take in nothing.
  const rt::Table working(office / "LIQTEXTO.DBF", rt::Access::Shared);
  try {
    migrate_edition();
    FAIL() << "the migration ran beside a working workstation";
  } catch (const FolderInUse& e) {
    EXPECT_THAT(e.what(), HasSubstr(office.folder().string() + " is in use by another workstation"));
  }
  for (const auto& table : data_tables()) {
    EXPECT_TRUE(fs::exists(office / (table + ".RES"))) << table;
    EXPECT_FALSE(fs::exists(office / (table + ".DBF"))) << table;
  }
}

// Starts a workstation that waits for the go (the end of the pipe), migrates, opens the table
// set and stays at work a while (longer than a workstation tries to have the folder alone);
// its exit code says whether it could. A workstation that hangs is ended.
pid_t start_workstation(const int (&go)[2]) {
  // The parent gets the child's pid and returns; everything below runs only in the child.
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::alarm(60);
  ::close(go[1]);
  // The loop ends when read() returns 0 (every write end closed) or fails.
  char byte;
  while (::read(go[0], &byte, 1) > 0) {
  }
  int code = 0;
  try {
    migrate_edition();
    open_table_set();
    // Holds the table set open for 3 seconds, longer than a starting workstation tries to have the
    // folder alone.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    areas().close_all();
  } catch (const std::exception& e) {
    // The cause is printed to stderr; exit code 1 is what the parent checks.
    std::fprintf(stderr, "workstation %d: %s\n", static_cast<int>(::getpid()), e.what());
    code = 1;
  }
  ::_exit(code);
}

// Two children start from the same previous edition; the tables must show one migration, not two.
TEST(Migration, TwoWorkstationsStartingAtOnceMigrateOnce) {
  EditionFolder office;
  std::vector<Record> declarants, annual;
  std::vector<std::string> numbers;
  for (int n = 1; n <= 50; ++n) {
    declarants.push_back({{"NUMERO", n}, {"IVA", "A"}});
    numbers.push_back(std::to_string(n));
    // Every fifth declarant has a balance, so 10 records of last year's 390 go in.
    if (n % 5 == 0) annual.push_back({{"PERIODO", "21  "}, {"MODELO", "390"}, {"EMPRESA", n}, {"FINCOMP", 100}});
  }
  write_table(office.previous() / "LIQEMPRE.DBF", first_fields("LIQEMPRE", 50), declarants);
  write_table(office.previous() / "LIQ390.DBF", structure_of("LIQ390"), annual);

  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  // Both children are forked before the parent closes the pipe, so neither can start alone.
  const pid_t workstations[] = {start_workstation(go), start_workstation(go)};
  ::close(go[0]);
  ::close(go[1]);
  // Each child must exit 0: it migrated or found the work done, and then opened the table set.
  for (const pid_t pid : workstations) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a workstation could not start";
  }

  // Each declarant appears exactly once, in order; a second append would repeat the fifty.
  EXPECT_EQ(rows(office / "LIQEMPRE.DBF", {"NUMERO"}), numbers);
  EXPECT_EQ(rows(office / "LIQIVA.DBF", {"EMPRESA"}).size(), annual.size());
  // No template may remain after both starts.
  for (const auto& table : data_tables()) EXPECT_FALSE(fs::exists(office / (table + ".RES"))) << table;
}

}  // namespace
}  // namespace taxelia::testing
