// The structures of the edition's tables: what the rest of the system and the start-of-edition
// migration rely on.
#include "edition/table_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "runtime/table/error.h"
#include "runtime/text/strings.h"

namespace taxelia {
namespace {

// field_position counts from 1 and gives 0 for a missing name, so 0 becomes an exception naming
// table and field and any other position is turned into a vector index.
const rt::FieldSpec& field_of(const std::string& table, const std::string& name) {
  const auto& fields = table_spec(table).fields;
  const std::size_t pos = field_position(fields, name);
  if (pos == 0) throw std::invalid_argument(table + " has no field " + name);
  return fields[pos - 1];
}

TEST(TableRegistry, EveryStructureHasSoundUniqueNamesWithinTheDbaseLimits) {
  // The header of a dBASE table keeps its header length and its record length in 16 bits.
  constexpr std::size_t kMaxLength = 65535;
  for (const auto& table : edition_tables()) {
    SCOPED_TRACE(table.name);
    std::set<std::string> names;
    // The record length starts at 1 for the deletion mark byte that precedes every record.
    std::size_t record_length = 1;  // the deletion mark
    for (const auto& field : table.fields) {
      // check_field returns empty text for a field it accepts, and anything else describes the
      // problem.
      EXPECT_EQ(rt::check_field(field), "");
      // A dBASE field name holds at most ten characters.
      EXPECT_LE(field.name.size(), 10u) << field.name;
      // Names are upper-cased first, so two names differing only in case count as the same field.
      EXPECT_TRUE(names.insert(rt::upper(field.name)).second) << field.name << " twice";
      record_length += field.length;
    }
    EXPECT_LE(record_length, kMaxLength);
    // The header takes 32 bytes, 32 per field descriptor and a one-byte terminator; e.g. 329
    // fields need 32 + 10528 + 1 = 10561 bytes.
    EXPECT_LE(32 + 32 * table.fields.size() + 1, kMaxLength);
  }
}

TEST(TableRegistry, FindsTablesByNameWhateverTheCase) {
  // Lookup ignores case: the lower-case name finds the LIQEMPRE spec.
  ASSERT_NE(find_table("liqempre"), nullptr);
  EXPECT_EQ(find_table("liqempre")->name, "LIQEMPRE");
  // An unknown name gives nullptr from find_table but an invalid_argument from table_spec, so
  // callers pick by how they handle absence.
  EXPECT_EQ(find_table("LIQFOO"), nullptr);
  EXPECT_THROW(table_spec("LIQFOO"), std::invalid_argument);
  // Positions are 1-based, NUMERO being first in LIQEMPRE, and also case-blind; a missing field
  // gives 0.
  EXPECT_EQ(field_position(table_spec("LIQEMPRE").fields, "numero"), 1u);
  EXPECT_EQ(field_position(table_spec("LIQEMPRE").fields, "NOSUCH"), 0u);
}

TEST(TableRegistry, ShipsTheTableSetTheBatchListsAndTheirIndexes) {
  std::set<std::string> data, lists;
  for (const auto& table : edition_tables()) {
    if (table.role == TableRole::Data) data.insert(table.name);
    // Batch lists carry no index; every other table must have one and its first index file is the
    // table name plus ".NDX".
    if (table.role == TableRole::BatchList) {
      lists.insert(table.name);
      EXPECT_TRUE(table.indexes.empty()) << table.name;
    } else {
      ASSERT_FALSE(table.indexes.empty()) << table.name;
      EXPECT_EQ(table.indexes.front().file, table.name + ".NDX");
    }
  }
  // The eleven data tables, each shipped as a .RES template by the kit.
  EXPECT_EQ(data, (std::set<std::string>{"LIQEMPRE", "LIQRETEN", "LIQFRACC", "LIQIVA", "LIQSOCIE", "LIQ390", "LIQPERCE",
                                         "LIQRETRI", "LIQARREN", "LIQTERCE", "LIQOPERA"}));
  EXPECT_EQ(table_spec("LIQTEXTO").role, TableRole::Texts);
  // 32 batch lists in all, counted as 14, 14 and 4.
  EXPECT_EQ(lists.size(), 14u + 14u + 4u);
  // Some of the batch lists by name.
  for (const char* name : {"PAPEL111", "PAPEL310", "PAPEL390", "INTER111", "INTER311", "INTER390", "DISCO180",
                           "DISCO349"})
    EXPECT_EQ(lists.count(name), 1u) << name;
  // The key expressions are kept as text the runtime evaluates; LIQIVA orders by period, model
  // then declarant number.
  EXPECT_EQ(table_spec("LIQIVA").indexes.front().expression, "PERIODO+MODELO+str(EMPRESA)");
  EXPECT_EQ(table_spec("LIQRETRI").indexes.front().expression, "str(NUMEMPRE,3)+str(NUMPERCE,4)");
}

// The start-of-edition migration tells an older structure by these tests; a current one must
// pass them, or each new installation would replace (LIQ390: set aside) the office's table.
TEST(TableRegistry, StructuresPassTheMigrationsTestOfTheCurrentEdition) {
  // With exactly false the table may have more fields than the count, with exactly true it must
  // have that number.
  struct Count {
    const char* table;
    std::size_t fields;
    bool exactly;
  };
  for (const Count& c : std::initializer_list<Count>{{"LIQEMPRE", 51, false},
                                                     {"LIQPERCE", 53, true},
                                                     {"LIQRETRI", 11, true},
                                                     {"LIQ390", 329, false},
                                                     {"LIQARREN", 29, true},
                                                     {"LIQTERCE", 46, true},
                                                     {"LIQOPERA", 30, true}}) {
    // have is compared either way as the migration's test would.
    const std::size_t have = table_spec(c.table).fields.size();
    if (c.exactly)
      EXPECT_EQ(have, c.fields) << c.table;
    else
      EXPECT_GE(have, c.fields) << c.table;
  }
  // BANCO must be a character field at least 22 long in each of these five tables.
  for (const char* table : {"LIQRETEN", "LIQFRACC", "LIQIVA", "LIQSOCIE", "LIQ390"}) {
    EXPECT_EQ(field_of(table, "BANCO").type, 'C') << table;
    EXPECT_GE(field_of(table, "BANCO").length, 22u) << table;
  }
}

// Fields read and written by their position.
TEST(TableRegistry, FieldsAddressedByPositionStayInPlace) {
  // A run expects names[i] at position first + i * step, e.g. LIQIVA SIMCUO1 at 41, SIMCUO2 at 43
  // and SIMCUO7 at 53.
  struct Run {
    const char* table;
    std::size_t first;
    std::size_t step;
    std::vector<std::string> names;
  };
  // LIQTERCE has two runs, at 17 and at 31, checked separately.
  const std::vector<Run> runs = {
      {"LIQEMPRE", 20, 1, {"REPRENIF", "REPRENOM", "REPREPOD", "REPRENOT", "REPRENIF2", "REPRENOM2", "REPREPOD2",
                           "REPRENOT2", "REPRENIF3", "REPRENOM3", "REPREPOD3", "REPRENOT3", "ACTIV1", "ACTIVCLA1",
                           "ACTIVEPI1", "ACTIV2", "ACTIVCLA2", "ACTIVEPI2"}},
      {"LIQFRACC", 14, 1, {"EPI1", "REN1", "ASA1", "CUO1", "EPI2", "REN2", "ASA2", "CUO2", "EPI3", "REN3",
                           "ASA3", "CUO3", "EPI4", "REN4", "ASA4", "CUO4", "EPI5", "REN5", "ASA5", "CUO5"}},
      {"LIQIVA", 41, 2, {"SIMCUO1", "SIMCUO2", "SIMCUO3", "SIMCUO4", "SIMCUO5", "SIMCUO6", "SIMCUO7"}},
      {"LIQARREN", 11, 1, {"RENDIDIN", "RENDIESP", "RETENDIN", "RETENESP", "EJERCDIN", "EJERCESP", "TIPODIN",
                           "TIPOESP"}},
      {"LIQTERCE", 17, 1, {"COMPRAS", "ARRENCOM", "VENTAS", "SEGUROS", "ARRENVEN", "PAGOS", "ADQUIPUB",
                           "SUBVEPUB", "VENTAAGE", "COMPRAGE"}},
      {"LIQTERCE", 31, 1, {"C1T", "C2T", "C3T", "C4T", "V1T", "V2T", "V3T", "V4T", "I1T", "I2T", "I3T", "I4T"}},
      {"LIQOPERA", 6, 1, {"COMPRAS", "COMPRSER", "VENTAS", "VENTASER", "VENTATRI", "RECTICOM", "RECTICSER",
                          "RECTIVEN", "RECTIVSER", "RECTITRI", "ANTERCOM", "ANTERCSER", "ANTERVEN", "ANTERVSER",
                          "ANTERTRI", "EJERCCOM", "EJERCCSER", "EJERCVEN", "EJERCVSER", "EJERCTRI", "PERIOCOM",
                          "PERIOCSER", "PERIOVEN", "PERIOVSER", "PERIOTRI"}},
  };
  // Each name of each run is looked up and its 1-based position compared.
  for (const Run& run : runs)
    for (std::size_t i = 0; i < run.names.size(); ++i)
      EXPECT_EQ(field_position(table_spec(run.table).fields, run.names[i]), run.first + i * run.step)
          << run.table << "." << run.names[i];
}

// A screen picture and the field it edits: the field must take every value the picture lets
// the operator type, negative ones included where the picture has room for the sign.
struct PictureCase {
  const char* table;
  const char* field;
  // Any other text is a picture whose characters the check below sorts into numeric or character.
  std::string picture;  // "date" for a date field
};

std::string times(std::size_t n, char c) { return std::string(n, c); }

// Checks one picture against its field: a date must be a date field, a character picture a wide
// enough character field, a numeric one a numeric field holding its largest value and, with room,
// a negative one.
void expect_holds(const PictureCase& c) {
  SCOPED_TRACE(std::string(c.table) + "." + c.field + " \"" + c.picture + "\"");
  const rt::FieldSpec& spec = field_of(c.table, c.field);
  if (c.picture == "date") {
    EXPECT_EQ(spec.type, 'D');
    return;
  }
  // A picture is numeric only if made of '9', ',' and '.' alone; any '!', '#', 'X' or letter makes
  // it a character picture.
  const bool numeric = std::all_of(c.picture.begin(), c.picture.end(), [](char ch) {
    return ch == '9' || ch == ',' || ch == '.';
  });
  // A numeric-looking picture may still edit a character field, as "99999" on CODIGADM can; the
  // field then needs room for every picture character.
  if (!numeric || spec.type == 'C') {
    EXPECT_EQ(spec.type, 'C');
    EXPECT_GE(spec.length, c.picture.size());
    return;
  }
  ASSERT_EQ(spec.type, 'N');
  std::string digits = c.picture;
  // Commas only group digits and take no room in the field, so they go before the point is found.
  std::erase(digits, ',');
  const auto point = digits.find('.');
  // Decimals are the digits after the point: "9,999,999.99" becomes "9999999.99", point at 7 of 10
  // characters, so 2 decimals.
  EXPECT_EQ(spec.decimals, point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1));
  rt::Field field;
  // The spec is copied into the Field's FieldSpec part so encoding uses the registry's length and
  // decimals.
  static_cast<rt::FieldSpec&>(field) = spec;
  std::string stored(spec.length, ' ');
  // The largest typable value is the picture read as a number, e.g. 9999999.99, and it must encode
  // without throwing.
  const double largest = std::stod(digits);
  EXPECT_NO_THROW(rt::encode_field(field, largest, stored.data(), "test"));
  // When the integer part has more than one digit the first digit's place can hold the sign, so
  // minus the remaining digits must fit: "99,999.99" tests -9999.99, while "9.99" and "9" test no
  // negative.
  if (point == std::string::npos ? digits.size() > 1 : point > 1) {  // a digit left for the sign
    EXPECT_NO_THROW(rt::encode_field(field, -std::stod(digits.substr(1)), stored.data(), "test"));
  }
}

TEST(TableRegistry, EveryFieldHoldsWhatItsScreenPictureAllows) {
  // Shared pictures for amount fields, the wide one with one more integer digit.
  const std::string amount = "9,999,999.99", wide = "99,999,999.99";
  const std::vector<PictureCase> cases = {
      {"LIQEMPRE", "NOMBRE", times(35, '!')}, {"LIQEMPRE", "NIF", times(9, '!')},
      {"LIQEMPRE", "DELEG", times(20, '!')}, {"LIQEMPRE", "CODIGADM", "99999"},
      {"LIQEMPRE", "LETRAS", "!!!!"}, {"LIQEMPRE", "JURIDICA", "#"},
      {"LIQEMPRE", "NOMBRVIA", times(30, '!')}, {"LIQEMPRE", "TELEFONO", times(10, '!')},
      {"LIQEMPRE", "MUNIC", times(25, '!')}, {"LIQEMPRE", "CODIGPOS", "99999"},
      {"LIQEMPRE", "REPRENOM2", times(35, '!')}, {"LIQEMPRE", "REPREPOD3", "date"},
      {"LIQEMPRE", "REPRENOT", times(15, '!')}, {"LIQEMPRE", "ACTIV2", times(25, '!')},
      {"LIQEMPRE", "ACTIVCLA1", "9"}, {"LIQEMPRE", "ACTIVEPI1", "!!!!!!"},
      {"LIQEMPRE", "REPRECAR", times(15, '!')}, {"LIQEMPRE", "IBAN", "##"},
      {"LIQEMPRE", "BANCO", times(20, '#')}, {"LIQEMPRE", "IVA", "ABCDEFGH"},
      {"LIQEMPRE", "RETENCION", "ABCDEF"},
      {"LIQRETEN", "TRADINSUJ", "9,999"}, {"LIQRETEN", "IMADINBAS", amount},
      {"LIQRETEN", "NUMEROING", times(13, '#')}, {"LIQRETEN", "CODIGOELE", times(16, '!')},
      {"LIQRETEN", "BANCO", times(22, '#')},
      {"LIQFRACC", "EPI3", "!!!.!!"}, {"LIQFRACC", "ASA5", "99"}, {"LIQFRACC", "DEDVIVHAB", amount},
      {"LIQSOCIE", "INICIO", "date"}, {"LIQSOCIE", "PORCEACT", "99"}, {"LIQSOCIE", "PORCEPATE", "99"},
      {"LIQSOCIE", "PORCECOM", "999.99"}, {"LIQSOCIE", "CORRECC", amount},
      {"LIQIVA", "BASIVA2", wide}, {"LIQIVA", "TIPIVA2", "99.99"}, {"LIQIVA", "CUOIVA2", amount},
      {"LIQIVA", "TIPREQ3", "9.99"}, {"LIQIVA", "COEFICEST", "999.99"}, {"LIQIVA", "NOSUJDEVO", wide},
      {"LIQIVA", "SIM4", times(168, 'X')}, {"LIQIVA", "DEVOLUCIO", "!"},
      {"LIQ390", "ACTI6", times(59, 'X')}, {"LIQ390", "GRUPNUM", "!!!!!!!"}, {"LIQ390", "GRUPNIF", times(9, '!')},
      {"LIQ390", "COMPLRAZ", times(37, '!')}, {"LIQ390", "COEALA", "999.99"}, {"LIQ390", "DEDADQSE4", wide},
      {"LIQ390", "SIMDEDREG", "9999,999.99"}, {"LIQ390", "CD3_REGUL", wide}, {"LIQ390", "SIM7", times(168, 'X')},
      {"LIQPERCE", "NOMBRE", times(35, '!')}, {"LIQPERCE", "MUNIC", times(16, '!')}, {"LIQPERCE", "NACIM", "9999"},
      {"LIQPERCE", "SITFAM", "9"}, {"LIQPERCE", "MENOR25E", "99"}, {"LIQPERCE", "PLANES", "999,999.99"},
      {"LIQPERCE", "ANUALI", "99,999.99"}, {"LIQPERCE", "ILTINGRE", "99,999.99"},
      {"LIQRETRI", "SUBCLAVE", "99"}, {"LIQRETRI", "RETRIBUCI", "999,999.99"}, {"LIQRETRI", "REPERCUT", "99,999.99"},
      {"LIQRETRI", "CEUTA", "9"}, {"LIQRETRI", "EJERCICIO", "9999"},
      {"LIQARREN", "RETENESP", "9999,999.99"}, {"LIQARREN", "TIPOESP", "99.99"}, {"LIQARREN", "EJERCDIN", "9999"},
      {"LIQARREN", "REFERCAT", times(25, '!')}, {"LIQARREN", "MUNICCOD", "99999"},
      {"LIQARREN", "MUNICLOC", times(24, '!')}, {"LIQARREN", "NOMBRLOC", times(22, '!')},
      {"LIQTERCE", "CODIGPOS", "99!!"}, {"LIQTERCE", "C4T", "99999,999.99"}, {"LIQTERCE", "VENTAS", wide},
      {"LIQTERCE", "EFECEJER", "9999"}, {"LIQTERCE", "NIFOPE", times(15, '!')},
      {"LIQOPERA", "PAIS", "!!"}, {"LIQOPERA", "NIF", times(12, '!')}, {"LIQOPERA", "ANTERVSER", wide},
      {"LIQOPERA", "EJERCTRI", "9999"}, {"LIQOPERA", "PERIOVEN", "!!"},
  };
  // Every case is checked, with failures traced by table, field and picture.
  for (const auto& c : cases) expect_holds(c);
}

// Every field the start-of-edition migration reads, resets or writes, with the type it treats
// it as.
TEST(TableRegistry, HasTheFieldsTheMigrationWorksOn) {
  struct Fields {
    const char* table;
    char type;
    std::vector<std::string> names;
  };
  // Each entry lists fields of one table with the one type the migration reads them as; a table
  // appears twice when it has fields of both kinds.
  const std::vector<Fields> cases = {
      {"LIQEMPRE", 'C', {"IVA", "ESTADO"}},
      {"LIQIVA", 'C', {"PERIODO", "MODELO"}},
      {"LIQIVA", 'N', {"EMPRESA", "COMPENANT"}},
      {"LIQ390", 'N', {"EMPRESA", "FINCOMP"}},
      {"LIQSOCIE", 'C', {"PERIODO", "MODELO"}},
      {"LIQSOCIE", 'N', {"EMPRESA", "INGRESO", "BASEANT", "CUOTAANT"}},
      {"LIQPERCE", 'C', {"TABLA", "NOMBRE", "NIF"}},
      {"LIQPERCE", 'N', {"NUMERO", "REDUCC", "GASTOS", "PENSIO", "ANUALI", "SEGSOC", "MUTUAL", "PLANES", "ILTRETRI",
                         "ILTRETEN", "ILTREPER", "ILTESPEC", "ILTINGRE"}},
      {"LIQARREN", 'N', {"RENDIDIN", "RETENDIN", "EJERCDIN", "RENDIESP", "RETENESP", "EJERCESP", "TIPODIN",
                         "TIPOESP"}},
      {"LIQTERCE", 'N', {"COMPRAS", "ARRENCOM", "VENTAS", "SEGUROS", "ARRENVEN", "PAGOS", "ADQUIPUB", "SUBVEPUB",
                         "VENTAAGE", "COMPRAGE", "EFECTIVO", "INMUEBLE", "EFECEJER", "C1T", "C2T", "C3T", "C4T",
                         "V1T", "V2T", "V3T", "V4T", "I1T", "I2T", "I3T", "I4T", "IVACAJA"}},
      {"LIQOPERA", 'C', {"NOMBRE", "NIF", "EJERCCOM", "EJERCCSER", "EJERCVEN", "EJERCVSER", "EJERCTRI", "PERIOCOM",
                         "PERIOCSER", "PERIOVEN", "PERIOVSER", "PERIOTRI"}},
      {"LIQOPERA", 'N', {"NUMERO", "COMPRAS", "COMPRSER", "VENTAS", "VENTASER", "VENTATRI", "RECTICOM", "RECTICSER",
                         "RECTIVEN", "RECTIVSER", "RECTITRI", "ANTERCOM", "ANTERCSER", "ANTERVEN", "ANTERVSER",
                         "ANTERTRI"}},
  };
  // field_of throws when a field is missing, so an absent field fails the test rather than
  // passing.
  for (const auto& c : cases)
    for (const auto& name : c.names) EXPECT_EQ(field_of(c.table, name).type, c.type) << c.table << "." << name;
  // Lengths the migration also relies on: 12 for TABLA, 4 for EJERCTRI and 2 for PERIOTRI.
  EXPECT_EQ(field_of("LIQPERCE", "TABLA").length, 12u);
  EXPECT_EQ(field_of("LIQOPERA", "EJERCTRI").length, 4u);
  EXPECT_EQ(field_of("LIQOPERA", "PERIOTRI").length, 2u);
}

TEST(TableRegistry, BatchListsHoldTheLongestCommandLine) {
  // The longest command line of each kind, diskette and paper, that a batch list has to store.
  const std::string diskette = "if exist A:CE2022 VS349 /E:A:CE2022 /R:\\TAXEL22\\349ERROR.007 /A:A:CARATULA";
  const std::string paper = "if exist 130221T.005 call papelliq 130 221T 005 S";
  for (const auto& table : edition_tables())
    if (table.role == TableRole::BatchList) {
      // Each batch list has one field only, TEXTO, long enough for the longer of the two lines.
      ASSERT_EQ(table.fields.size(), 1u);
      EXPECT_EQ(table.fields[0].name, "TEXTO");
      EXPECT_GE(table.fields[0].length, std::max(diskette.size(), paper.size())) << table.name;
    }
}

}  // namespace
}  // namespace taxelia
