// The record file and the cover record of the intra-community operators' return, written from
// a declarant and its operators held in the office's tables and compared byte for byte with
// records put together here from the published layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "models/informative/m349.h"
#include "models/informative/operators_fixture.h"
#include "output/list_file.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "shell/program_globals.h"
#include "support/office.h"
#include "support/record_spans.h"

namespace taxelia::testing {
namespace {

using testing_support::assemble;

constexpr int kDeclarant = 7;
const std::string kBlanks(500, ' ');
const std::string kHead = "23492022B46000212";  // type 2, model, year and declarant

// Each test works on a fresh Office with the program state reset. TearDown closes every area
// before it drops the Office.
class RecordFile349Test : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_program_state();
    office_ = std::make_unique<testing_support::Office>();
    open_operators();
    auto& v = rt::globals();
    v.set("MMEMEJER", "22");
    // This date appears in the cover record as "20220704" at position 69.
    v.set("MFECHA", rt::make_date(2022, 7, 4));
    add_349_declarant(kDeclarant, {{"NIF", rt::Value("B46000212")},
                                   {"NOMBRE", rt::Value(rt::cp("TALLERES PEÑA S.L."))},
                                   {"JURIDICA", rt::Value("+")},
                                   {"TELEFONO", rt::Value("961234567")},
                                   {"REPRENOM", rt::Value(rt::cp("MUÑOZ GARCÍA JOSÉ"))},
                                   {"REPRECAR", rt::Value("ADMINISTRADOR")},
                                   {"IVA", rt::Value("A")},
                                   {"CODIGADM", rt::Value("46003")},
                                   {"CODIGVIA", rt::Value("CL")},
                                   {"NOMBRVIA", rt::Value(rt::cp("MAYOR DE ESPAÑA"))},
                                   {"NUMERVIA", rt::Value("4")},
                                   {"MUNIC", rt::Value("GANDIA")},
                                   {"CODIGPOS", rt::Value("46700")}});
  }
  void TearDown() override {
    areas().close_all();
    office_.reset();
  }

  // Adds the declarant's 349 declaration for the period to the IVA table. make_current later seeks
  // it by period, model and declarant number.
  static void declaration(const std::string& period) {
    add_declaration(opened("IVA"), period, "349", kDeclarant, {{"ESTADO", rt::Value("- ")}});
  }
  // The file as the internet output ("6") or the diskette ("5") writes it.
  static std::string file(const std::string& period, const char* option = "6") {
    // Sets MNUMERO and MPERIODO and seeks both tables, then sets MOPCION, which picks the support
    // mark at position 58.
    make_current(kDeclarant, period);
    rt::globals().set("MOPCION", option);
    return render_list_file(*record_file_349(), current_record_context());
  }
  static std::vector<std::string> records(const std::string& bytes) {
    std::vector<std::string> out;
    // Splits the output into 500-byte records, checking the CR LF after each.
    for (std::size_t at = 0; at < bytes.size(); at += 502) {
      EXPECT_EQ(bytes.substr(at + 500, 2), "\r\n");
      out.push_back(bytes.substr(at, 500));
    }
    return out;
  }

  std::unique_ptr<testing_support::Office> office_;
};

std::string operation(const std::string& country_nif_name, char key, const std::string& amount) {
  // An operation record puts country, NIF and name in the 57 bytes at 76, the key letter at 133
  // and a 13-byte amount at 134. A negative amount puts "N" first: −25.50 gives "N000000002550".
  return assemble({{1, 17, kHead},
                   {18, 58, std::string(58, ' ')},
                   {76, 57, country_nif_name},
                   {133, 1, std::string(1, key)},
                   {134, 13, amount},
                   {147, 354, std::string(354, ' ')}},
                  500);
}

std::string rectification(const std::string& country_nif_name, char key, const std::string& year_period,
                          const std::string& rectified, const std::string& earlier) {
  // A rectification record leaves the amount field blank and adds a 6-byte year and period at 147,
  // the rectified base at 153 and the earlier base at 166.
  return assemble({{1, 17, kHead},
                   {18, 58, std::string(58, ' ')},
                   {76, 57, country_nif_name},
                   {133, 1, std::string(1, key)},
                   {134, 13, std::string(13, ' ')},
                   {147, 6, year_period},
                   {153, 13, rectified},
                   {166, 13, earlier},
                   {179, 322, std::string(322, ' ')}},
                  500);
}

// Operators out of number order, several keys each, a foreign name with accents and "Ñ", a
// negative base, and a rectification with only the base declared earlier.
TEST_F(RecordFile349Test, TheDeclarantRecordThenEachKeyThroughTheOperatorsInNumberOrder) {
  add_operator(kDeclarant, 2, "DE", "123456789", rt::cp("MÜLLER GMBH"),
               {{"COMPRAS", rt::Value(1234.56)}, {"VENTASER", rt::Value(10.0)}});
  // Operator 1 is appended after operator 2 but is written first under each key. ANTERVSER alone
  // gives a key-S rectification whose rectified base is thirteen zeros.
  add_operator(kDeclarant, 1, "FR", "12345678901", rt::cp("SOCIÉTÉ ÑANDÚ"),
               {{"COMPRAS", rt::Value(100.0)},
                {"ANTERVSER", rt::Value(50.0)},
                {"EJERCVSER", rt::Value("2021")},
                {"PERIOVSER", rt::Value("3T")}});
  add_operator(kDeclarant, 3, "XI", "GB999999973", "BELFAST LTD", {{"VENTAS", rt::Value(-25.5)}});
  // Belongs to declarant 8, so none of its amounts reach declarant 7's file or totals.
  add_operator(kDeclarant + 1, 1, "IT", "00000000001", "OTRO DECLARANTE", {{"COMPRAS", rt::Value(9.0)}});
  declaration("222T");

  // Position 138 holds four operations summing 100 + 1234.56 − 25.50 + 10 = 1319.06, written
  // "000000004" and "000000000131906". Position 162 holds one rectification with a zero base.
  const std::string declarant = assemble(
      {{1, 17, "13492022B46000212"},
       {18, 40, "TALLERES PE\xD1" "A S.L." + std::string(22, ' ')},
       {58, 1, "T"},
       {59, 9, "961234567"},
       {68, 40, "MU\xD1OZ GARCIA JOSE" + std::string(23, ' ')},
       {108, 13, "3490000000000"},
       {121, 15, "  0000000000000"},
       {136, 2, "2T"},
       {138, 24, "000000004000000000131906"},
       {162, 24, "000000001000000000000000"},
       {186, 315, std::string(315, ' ')}},
      500);
  // Country and NIF fill 17 bytes and the name 40. The expected name has the vowels without
  // accents, while "Ñ" is kept as its CP850 byte.
  const std::string first = "FR12345678901    SOCIETE \xD1" "ANDU" + std::string(27, ' ');
  const std::string second = "DE123456789      MULLER GMBH" + std::string(29, ' ');
  const std::string third = "XIGB999999973    BELFAST LTD" + std::string(29, ' ');
  // Records run key by key: A for operators 1 and 2, E for 3, then S for 2 and the rectification
  // of 1.
  const std::vector<std::string> want = {declarant,
                                         operation(first, 'A', "0000000010000"),
                                         operation(second, 'A', "0000000123456"),
                                         operation(third, 'E', "N000000002550"),
                                         operation(second, 'S', "0000000001000"),
                                         rectification(first, 'S', "20213T", std::string(13, '0'), "0000000005000")};
  EXPECT_EQ(records(file("222T")), want);
}

// Positions 58 (support), 121-135 (replaced return), 136-137 (period) and 186 (monthly mark)
// by the output, the declarant's letters and a header record keeping a receipt number.
TEST_F(RecordFile349Test, SupportPeriodReplacedReturnAndMonthlyMark) {
  const struct {
    const char* name;
    const char* option;
    const char* letters;
    const char* period;
    const char* header;  // NOMBRE of a header record (number 0); nullptr: none
    std::string support, replaced, month, mark;
  } cases[] = {
      {"internet, quarterly", "6", "A", "221T", nullptr, "T", "  0000000000000", "1T", " "},
      {"diskette", "5", "A", "221T", nullptr, "C", "  0000000000000", "1T", " "},
      {"monthly filer in March", "6", "EF", "2203", nullptr, "T", "  0000000000000", "03", "X"},
      {"monthly letters apart", "6", "FE", "2203", nullptr, "T", "  0000000000000", "03", " "},
      {"receipt of 13 digits", "6", "A", "221T", "1234567890123", "T", " S1234567890123", "1T", " "},
      {"short receipt", "6", "A", "221T", "12345", "T", " S1234500000000", "1T", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case rebuilds the Office and tables, so headers and operators from earlier cases do not
    // carry over.
    TearDown();
    SetUp();
    // The record is locked before IVA is changed and unlocked afterwards, as every write to
    // EMPRESAS is in these tests.
    opened("EMPRESAS").lock_record();
    opened("EMPRESAS").put("IVA", c.letters);
    opened("EMPRESAS").unlock();
    if (c.header != nullptr) add_operator(kDeclarant, 0, "", "", c.header);
    add_operator(kDeclarant, 1, "PT", "501234567", "LISBOA LDA", {{"VENTATRI", rt::Value(1.0)}});
    declaration(c.period);
    const std::vector<std::string> written = records(file(c.period, c.option));
    ASSERT_EQ(written.size(), 2u);  // the header record is no operator
    EXPECT_EQ(written[0].substr(57, 1), c.support);
    EXPECT_EQ(written[0].substr(120, 15), c.replaced);
    EXPECT_EQ(written[0].substr(135, 2), c.month);
    EXPECT_EQ(written[0].substr(185, 1), c.mark);
    // The single operator's VENTATRI of 1.00 is written as key T with 100 cents.
    EXPECT_EQ(written[1].substr(132, 14), "T0000000000100");
  }
}

TEST_F(RecordFile349Test, ADeclarantWithoutOperatorsWritesItsRecordWithCountsOfZero) {
  declaration("221T");
  const std::vector<std::string> written = records(file("221T"));
  ASSERT_EQ(written.size(), 1u);
  // Offsets 137 to 184 cover both count/sum pairs, 24 bytes each, all zeros.
  EXPECT_EQ(written[0].substr(137, 48), "000000000000000000000000000000000000000000000000");
}

// The cover: the representative of an entity with the capacity it acts in; a natural person
// filing on its own is its own contact, "TITULAR". Names and street through the record
// alphabet.
TEST_F(RecordFile349Test, TheCoverRecordNamesTheContactPerson) {
  rt::globals().set("MPERIODO", "221T");
  ASSERT_TRUE(opened("EMPRESAS").seek(rt::Value(kDeclarant)));
  // The cover record is 151 bytes. The street number "4" becomes "00004", the date comes from
  // MFECHA, and the representative's name and capacity take 30 and 25 bytes.
  const std::string represented = assemble({{1, 8, "13492022"},
                                            {9, 9, "B46000212"},
                                            {18, 5, "46003"},
                                            {23, 2, "CL"},
                                            {25, 20, "MAYOR DE ESPA\xD1" "A     "},
                                            {45, 5, "00004"},
                                            {50, 12, "GANDIA      "},
                                            {62, 7, "4646700"},
                                            {69, 8, "20220704"},
                                            {77, 30, "MU\xD1OZ GARCIA JOSE" + std::string(13, ' ')},
                                            {107, 25, "ADMINISTRADOR" + std::string(12, ' ')},
                                            {132, 20, std::string(20, ' ')}},
                                           151);
  EXPECT_EQ(cover_record_349(opened("EMPRESAS")), represented);

  rt::Table& d = opened("EMPRESAS");
  d.lock_record();
  d.put("JURIDICA", " ");
  // A NIF one character short is written with a leading zero, "02052364D". With JURIDICA blank,
  // the declarant's own name is used, with "TITULAR" as its capacity.
  d.put("NIF", "2052364D");
  d.put("NOMBRE", rt::cp("PEÑA RUIZ ANA"));
  d.unlock();
  const std::string own = cover_record_349(d);
  EXPECT_EQ(own.substr(8, 9), "02052364D");
  EXPECT_EQ(own.substr(76, 55), "PE\xD1" "A RUIZ ANA" + std::string(17, ' ') + "TITULAR" + std::string(18, ' '));
}

}  // namespace
}  // namespace taxelia::testing
