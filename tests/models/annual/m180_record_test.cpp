// The record file of model 180 from landlords held in a table of the edition's structure,
// compared byte for byte with records put together from the published layout; the batch's
// sheet count of the same landlords.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/tables/liqarren.h"
#include "edition/tables/liqempre.h"
#include "edition/tables/liqreten.h"
#include "models/annual/landlords.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/program_globals.h"
#include "support/record_fields.h"
#include "support/record_spans.h"
#include "support/record_tables.h"

namespace taxelia {
namespace {

using namespace testing_support::record_fields;
using testing_support::assemble;
using testing_support::Fields;
using testing_support::Span;

// The declarant's number both in the register row and in MNUMERO; landlords of kDeclarant + 1 are
// laid only to show that they stay out of the file.
constexpr int kDeclarant = 5;

class M180RecordTest : public testing_support::RecordTablesTest {
 protected:
  M180RecordTest() : RecordTablesTest("m180_record") {}
  // Program state is reset before the areas are opened, so no globals or tables carry over from
  // another test.
  void SetUp() override {
    reset_program_state();
    open(2, "LIQEMPRE", tables::liqempre(), "EMPRESAS");
    put(2, {{"NUMERO", kDeclarant}, {"NIF", "B12345674"}, {"NOMBRE", rt::cp("TALLERES PEÑA SL")},
            {"TELEFONO", "960023757"}, {"JURIDICA", "+"}, {"REPRENOM", rt::cp("GÓMEZ LÓPEZ JUAN")}});
    open(3, "LIQRETEN", tables::liqreten(), "RETEN");
    // The declarant's model 180 return row; file() passes area 3 to the record file with the
    // register.
    put(3, {{"PERIODO", "224T"}, {"MODELO", "180"}, {"EMPRESA", kDeclarant}});
    // The key pads declarant and number, e.g. "  5   1", so landlords are read by number whatever
    // order they are appended in, and the header 0 comes first.
    testing_support::create_in_area(file_.folder().path(), 6, "LIQARREN", tables::liqarren(), "ARREN")
        .add_index(file_.folder().path() / "LIQARREN.NDX", "str(NUMEMPRE,3)+str(NUMERO,4)");
    auto& vars = rt::globals();
    vars.set("MNUMERO", kDeclarant);
    // The fiscal year 22 shows as "2022" in every record head, and an accrual year of 2022 is
    // written as "0000".
    vars.set("MMEMEJER", "22");
    vars.set("MINTERNET", "+");
  }

  // Appends straight onto the table; a failed append ends only this helper through ASSERT_TRUE.
  static void landlord(int declarant, int number, const Fields& fields) {
    rt::Table& t = *areas().find("ARREN");
    ASSERT_TRUE(t.append_blank());
    t.put("NUMEMPRE", declarant);
    t.put("NUMERO", number);
    for (const auto& [field, value] : fields) t.put(field, value);
  }

  // A person with both modalities, "Ñ" in the name and the premises, in-kind rent of 2021; an
  // entity with a blank postal code and rent in money only; a landlord with nothing this year;
  // another declarant's landlord; the header keeps a replaced return's receipt.
  void lay_landlords(const std::string& receipt) {
    // Landlord 3 has no amounts, so it writes no record even though it is laid first.
    landlord(kDeclarant, 3, {{"NOMBRE", "SIN RENTA"}, {"NIF", "11111111H"}});
    landlord(kDeclarant, 1,
             {{"NOMBRE", rt::cp("MUÑOZ PEREZ ANA")}, {"NIF", "12345678Z"}, {"REPRES", "7654321X"},
              {"CODIGPOS", "28001"}, {"RENDIDIN", 1000}, {"RETENDIN", 190}, {"TIPODIN", 19},
              {"RENDIESP", 500}, {"RETENESP", 95}, {"TIPOESP", 19}, {"EJERCESP", 2021}, {"SITUALOC", "1"},
              {"REFERCAT", "1234567AB1234C0001XYZ9876"}, {"CODIGLOC", "CL"}, {"NOMBRLOC", rt::cp("PEÑA")},
              {"NUMERLOC", "12"}, {"ESCALLOC", "A"}, {"PISOLOC", "2"}, {"PUERTLOC", "B"}, {"POSTALOC", "28002"},
              {"MUNICLOC", rt::cp("ALCALÁ DE HENARES")}, {"MUNICCOD", "28"}});
    landlord(kDeclarant, 2,
             {{"NOMBRE", "INMUEBLES SOL, S.A."}, {"NIF", "A28000018"}, {"RENDIDIN", 2000}, {"RETENDIN", 380},
              {"TIPODIN", 21}, {"EJERCDIN", 2022}});
    landlord(kDeclarant + 1, 1, {{"NOMBRE", "OTRO"}, {"RENDIDIN", 999}});
    // The header row, numbered 0, keeps the replaced return's receipt in its name.
    landlord(kDeclarant, 0, {{"NOMBRE", receipt}});
  }

  // I180C runs first, then the file is rendered from the return, the register and area "6", and
  // returned whole.
  static std::string file() {
    I180C();
    return render_list_file(*record_file_180(), {*areas().table(3), *areas().table(2), "6"});
  }

  // The first 17 positions of every record: the type ('1' declarant, '2' landlord), the model, the
  // year and the declarant's tax id.
  static std::vector<Span> head(char type) {
    return {{1, 1, std::string(1, type)}, {2, 3, "180"}, {5, 4, "2022"}, {9, 9, "B12345674"}};
  }
  // A landlord record from position 18 to 113.
  static std::vector<Span> landlord_part(const std::string& nif, const std::string& repres, const std::string& name,
                                         const std::string& province, char modality, const std::string& rent,
                                         const std::string& rate, const std::string& withheld, const std::string& year) {
    // Amounts are in cents: rent 1000 gives "100000" right-aligned in 13 digits after a blank sign
    // place, rate 19 gives "1900" and withholding 190 gives "19000", which has no sign place.
    return {{18, 9, nif},       {27, 9, repres},       {36, 40, text(name, 40)},        {76, 2, province},
            {78, 1, std::string(1, modality)},          {79, 14, " " + digits(rent, 13)}, {93, 4, rate},
            {97, 13, digits(withheld, 13)},             {110, 4, year}};
  }
  static std::string record(std::vector<Span> spans, const std::vector<Span>& premises) {
    spans.insert(spans.end(), premises.begin(), premises.end());
    // Each record is 500 bytes, since the last span runs from 328 for 173, followed by CR LF.
    return assemble(spans, 500) + "\r\n";
  }
};

TEST_F(M180RecordTest, TheDeclarantRecordThenTheMoneyLinesThenTheLinesInKind) {
  lay_landlords("1809876543210");
  // The cadastral reference is cut to 20 characters, the street number 12 becomes "00012", and the
  // municipality code "28" becomes "28000".
  const std::vector<Span> premises_1 = {{114, 1, "1"},
                                        {115, 20, "1234567AB1234C0001XY"},
                                        {135, 5, "CL   "},
                                        {140, 50, text("PE\xD1" "A", 50)},
                                        {190, 3, blanks(3)},
                                        {193, 5, "00012"},
                                        {198, 9, blanks(9)},
                                        {207, 3, "A  "},
                                        {210, 3, "2  "},
                                        {213, 3, "B  "},
                                        {216, 70, blanks(70)},
                                        {286, 30, text("ALCALA DE HENARES", 30)},
                                        {316, 5, "28000"},
                                        {321, 2, "28"},
                                        {323, 5, "28002"},
                                        {328, 173, blanks(173)}};
  // A landlord without premises still gets zeros in the number and municipality code fields.
  const std::vector<Span> no_premises = {{114, 1, " "},       {115, 20, blanks(20)}, {135, 5, blanks(5)},
                                         {140, 50, blanks(50)}, {190, 3, blanks(3)}, {193, 5, "00000"},
                                         {198, 9, blanks(9)},   {207, 9, blanks(9)}, {216, 70, blanks(70)},
                                         {286, 30, blanks(30)}, {316, 5, "00000"},   {321, 2, blanks(2)},
                                         {323, 5, blanks(5)},   {328, 173, blanks(173)}};
  const std::string person = "MU\xD1OZ PEREZ ANA";

  std::vector<Span> declarant = head('1');
  // The count 3 is two money records and one in kind; the rent is 1000 + 2000 + 500 = 3,500.00,
  // written as 350000, and the withholding is 190 + 380 + 95 = 665.00, written as 66500. The other
  // declarant's 999 is left out.
  const std::vector<Span> declarant_rest = {{18, 40, text("TALLERES PE\xD1" "A SL", 40)},
                                            {58, 1, "T"},
                                            {59, 9, "960023757"},
                                            {68, 40, text("GOMEZ LOPEZ JUAN", 40)},
                                            {108, 13, "1800000000000"},
                                            {121, 1, " "},
                                            {122, 1, "S"},
                                            {123, 13, "1809876543210"},
                                            {136, 9, digits("3", 9)},
                                            {145, 16, " " + digits("350000", 15)},
                                            {161, 15, digits("66500", 15)},
                                            {176, 325, blanks(325)}};
  std::string expected = record(declarant, declarant_rest);
  std::vector<Span> money_1 = head('2');
  // Landlord 1's province "28" comes from postal code 28001, and the representative "7654321X" is
  // padded to "07654321X".
  for (const Span& s : landlord_part("12345678Z", "07654321X", person, "28", '1', "100000", "1900", "19000", "0000"))
    money_1.push_back(s);
  expected += record(money_1, premises_1);
  std::vector<Span> money_2 = head('2');
  // An accrual year of the fiscal year itself is no earlier year.
  for (const Span& s : landlord_part("A28000018", blanks(9), "INMUEBLES SOL, S.A.", "00", '1', "200000", "2100",
                                     "38000", "0000"))
    money_2.push_back(s);
  expected += record(money_2, no_premises);
  std::vector<Span> kind_1 = head('2');
  // Landlord 1's rent in kind keeps its earlier accrual year, 2021.
  for (const Span& s : landlord_part("12345678Z", "07654321X", person, "28", '2', "50000", "1900", "9500", "2021"))
    kind_1.push_back(s);
  expected += record(kind_1, premises_1);

  // The whole file is compared, including every CR LF.
  EXPECT_EQ(file(), expected);
}

// The previous receipt as the record carries it, and the support letter.
TEST_F(M180RecordTest, ReplacedReturnAndSupport) {
  const struct {
    const char* receipt;
    const char* internet;
    std::string kind_and_id;  // positions 121..135
    char support;
  } cases[] = {
      {"", "+", "  " + zeros(13), 'T'},
      {"1809876543210", "-", " S1809876543210", 'P'},
      {"1909876543", "+", " S1809876543000", 'T'},  // "180" whatever it started with, padded with zeros
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.receipt);
    // Emptying the landlords between cases keeps one case's header from reaching the next.
    areas().find("ARREN")->zap();
    landlord(kDeclarant, 0, {{"NOMBRE", c.receipt}});
    landlord(kDeclarant, 1, {{"NOMBRE", "UNO"}, {"RENDIDIN", 10}});
    rt::globals().set("MINTERNET", c.internet);
    const std::string bytes = file();
    // Zero-based offsets into the declarant record: 120 is position 121 and 57 is position 58.
    EXPECT_EQ(bytes.substr(120, 15), c.kind_and_id);
    EXPECT_EQ(bytes[57], c.support);
  }
}

TEST_F(M180RecordTest, TheBatchCountsEightLinesToASheetAcrossBothModalities) {
  lay_landlords("");
  // Three lines across both modalities fill one sheet of eight.
  EXPECT_EQ(sheets_180(), std::vector<int>{1});
  // The twelve cover pages passed in are printed back beside the one inner sheet, in the table's
  // code page.
  EXPECT_EQ(sheet_counts_180(12, sheets_180()), "  " + rt::cp("(0) Carátulas =  12; Hojas Interiores =   1"));
}

}  // namespace
}  // namespace taxelia
