// The 347's record file from a declarant's third parties: the declarant record, whose counts
// and sums are those of the records under it, the declared-entry records key by key and the
// rented-premises records, byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/informative/m347.h"
#include "output/list_file.h"
#include "support/record_spans.h"
#include "models/informative/m347_fixture.h"

namespace taxelia::testing {
namespace {

using testing_support::assemble;

// Every record is 500 bytes followed by CR LF, so records() walks the output in steps of kLength +
// 2, and the spans given to assemble must cover exactly this length.
constexpr std::size_t kLength = 500;

// A 347 amount: a blank (or "N") and the cents in 15 digits.
std::string amount(long cents) {
  // A negative amount keeps only its magnitude and puts "N" in the sign place: amount(-123456)
  // gives "N" then "000000000123456". The padding requires the cents to have at most 15 digits.
  const std::string digits = std::to_string(cents < 0 ? -cents : cents);
  return (cents < 0 ? "N" : " ") + std::string(15 - digits.size(), '0') + digits;
}
// Eight zero amounts make 8 × 16 = 128 bytes, the width of the quarter block at position 136. The
// key-A test takes only the first 80 bytes, because it writes three amounts itself.
std::string zero_quarters() {
  std::string q;
  for (int i = 0; i < 8; ++i) q += amount(0);
  return q;
}
std::string blanks(std::size_t n) { return std::string(n, ' '); }
// Left-aligns text in a field of n bytes. The text must not be longer than n.
std::string padded(const std::string& text, std::size_t n) { return text + blanks(n - text.size()); }

// The first 17 bytes of every record after the declarant's: record type 2, model 347, year 2022
// and the declarant's NIF. The declarant record starts the same way with a 1.
const std::string kStart = "2347" "2022" "B12345674";

class RecordFile347Test : public ThirdPartiesTest {
 protected:
  // Declarant 7 gets six records numbered 0 to 5, and declarant 8 gets one. Number 0 is the
  // header, whose NOMBRE becomes the replaced-return receipt at position 123 of the declarant
  // record. MINTERNET "+" from the fixture gives "T" at position 58.
  void SetUp() override {
    ThirdPartiesTest::SetUp();
    // Text values go through put_all, which converts them to CP850, so the expected records hold
    // single bytes where the UTF-8 "Ñ" was given.
    add_declarant(7, {{"NIF", rt::Value("B12345674")},
                      {"NOMBRE", rt::Value("CONSTRUCCIONES ÑANDU SL")},
                      {"TELEFONO", rt::Value("960007919")},
                      {"JURIDICA", rt::Value("+")},
                      {"REPRENOM", rt::Value("PEREZ LOPEZ JUAN")}});
    // Appended out of order: the file follows the numbers.
    add_third_party(7, 5, {{"NIF", rt::Value("A28000000")}, {"NOMBRE", rt::Value("INMUEBLES ÇORA SA")},
                           {"CODIGPOS", rt::Value("28")}, {"VENTAS", rt::Value(1200.0)}, {"V1T", rt::Value(1200.0)},
                           {"ARRENVEN", rt::Value(1200.0)}, {"SITUALOC", rt::Value("1")},
                           {"REFERCAT", rt::Value("1234567AB1234C0001XY")}, {"CODIGLOC", rt::Value("CL")},
                           {"NOMBRLOC", rt::Value("MAYOR")}, {"NUMERLOC", rt::Value("12B")},
                           {"ESCALLOC", rt::Value("A")}, {"PISOLOC", rt::Value("2")}, {"PUERTLOC", rt::Value("D")},
                           {"POSTALOC", rt::Value("15001")}, {"MUNICLOC", rt::Value("A CORUÑA")}});
    // The header record is read for its receipt only and is never written as a record of its own.
    add_third_party(7, 0, {{"NOMBRE", rt::Value("1234567890123")}});
    // Purchases of 1234.56 are split 1000.00 / 234.56 over the first two quarters, which gives the
    // key-A record. PAGOS 10.00 gives the key-C record, amount(1000).
    add_third_party(7, 1, {{"NIF", rt::Value("12345678Z")}, {"NOMBRE", rt::Value("GARCIA PEÑA, ANA")},
                           {"CODIGPOS", rt::Value("28")}, {"COMPRAS", rt::Value(1234.56)}, {"C1T", rt::Value(1000.0)},
                           {"C2T", rt::Value(234.56)}, {"ARRENCOM", rt::Value(0.0)}, {"PAGOS", rt::Value(10.0)}});
    // A NIF of "SIN NIF" is written as nine blanks. The 50.00 of cash goes out as 000000000005000
    // with its year 2021 on the key-B record.
    add_third_party(7, 2, {{"NIF", rt::Value("SIN NIF")}, {"NOMBRE", rt::Value("CLIENTE SIN NIF")},
                           {"CODIGPOS", rt::Value("46")}, {"VENTAS", rt::Value(300.0)}, {"V1T", rt::Value(300.0)},
                           {"EFECTIVO", rt::Value(50.0)}, {"EFECEJER", rt::Value(2021)}});
    // Province "99" with country "DE" marks a foreign party. Its negative purchases come out as
    // "N000000000123456", and the foreign VAT number goes at position 264.
    add_third_party(7, 3, {{"NIF", rt::Value("SIN NIF")}, {"NOMBRE", rt::Value("LIEFERANT GMBH")},
                           {"CODIGPOS", rt::Value("99DE")}, {"NIFOPE", rt::Value("123456789")},
                           {"ISPOPE", rt::Value("+")}, {"COMPRAS", rt::Value(-1234.56)}, {"C1T", rt::Value(-1234.56)}});
    // Rent paid alone declares nothing under key A; cash alone is declared under key B.
    add_third_party(7, 4, {{"NIF", rt::Value("B98765432")}, {"NOMBRE", rt::Value("ALQUILERES Y CAJA SL")},
                           {"CODIGPOS", rt::Value("46")}, {"ARRENCOM", rt::Value(100.0)}, {"EFECTIVO", rt::Value(75.0)},
                           {"EFECEJER", rt::Value(2020)}});
    // Belongs to declarant 8, so it must not appear in declarant 7's file, even though its NIF
    // matches third party 1.
    add_third_party(8, 1, {{"NIF", rt::Value("12345678Z")}, {"NOMBRE", rt::Value("OTRO DECLARANTE")},
                           {"COMPRAS", rt::Value(99.0)}});
  }

  // The records of the declarant's file, without their CR LF.
  std::vector<std::string> records() {
    // Record 1 of area 2 is declarant 7, the first one appended. It has to be current before the
    // file is rendered.
    declarants().go_to(1);
    const std::string bytes = render_list_file(*record_file_347(), {*areas().table(5), declarants(), "6"});
    std::vector<std::string> out;
    // The loop checks each record's CR LF terminator and keeps only the 500 data bytes, so every
    // record can be compared whole.
    for (std::size_t at = 0; at < bytes.size(); at += kLength + 2) {
      EXPECT_EQ(bytes.substr(at + kLength, 2), "\r\n");
      out.push_back(bytes.substr(at, kLength));
    }
    return out;
  }
};

TEST_F(RecordFile347Test, TheDeclarantRecordCountsTheRecordsWrittenUnderIt) {
  const std::vector<std::string> file = records();
  ASSERT_EQ(file.size(), 8u);  // A: 1, 3; B: 2, 4, 5; C: 1; annex: 5
  // Positions 136 and 145 hold the count and sum of the six declared-entry records: 1234.56 −
  // 1234.56 + 300 + 0 + 1200 + 10 = 1510.00, hence amount(151000). Positions 161 and 170 hold the
  // single rented-premises record with 1200.00.
  const std::string want = assemble({{1, 17, "1347" "2022" "B12345674"},
                                     {18, 40, padded("CONSTRUCCIONES \xD1" "ANDU SL", 40)},
                                     {58, 1, "T"},
                                     {59, 9, "960007919"},
                                     {68, 40, padded("PEREZ LOPEZ JUAN", 40)},
                                     {108, 13, "3470000000000"},
                                     {121, 2, " S"},
                                     {123, 13, "1234567890123"},
                                     {136, 9, "000000006"},
                                     {145, 16, amount(151000)},
                                     {161, 9, "000000001"},
                                     {170, 16, amount(120000)},
                                     {186, 315, blanks(315)}},
                                    kLength);
  EXPECT_EQ(file[0], want);
}

TEST_F(RecordFile347Test, AKeyARecordCarriesItsPurchasesByQuarter) {
  // The block holds two amounts per quarter, the quarter's amount and its real-estate amount.
  // C2T's 234.56 therefore lands in the third slot, after the first quarter's 1000.00 and a zero,
  // and five zero slots follow: 3 × 16 + 80 = 128 bytes.
  const std::string quarters = amount(100000) + amount(0) + amount(23456) + zero_quarters().substr(0, 80);
  const std::string want = assemble({{1, 17, kStart},
                                     {18, 9, "12345678Z"},
                                     {27, 9, blanks(9)},
                                     {36, 40, padded("GARCIA PE\xD1" "A, ANA", 40)},
                                     {76, 1, "D"},
                                     {77, 5, "28   "},
                                     {82, 1, "A"},
                                     {83, 16, amount(123456)},
                                     {99, 2, "  "},
                                     {101, 15, std::string(15, '0')},
                                     {116, 16, amount(0)},
                                     {132, 4, "0000"},
                                     {136, 128, quarters},
                                     {264, 17, blanks(17)},
                                     {281, 3, "   "},
                                     {284, 16, amount(0)},
                                     {300, 201, blanks(201)}},
                                    kLength);
  EXPECT_EQ(records().at(1), want);
}

TEST_F(RecordFile347Test, ARentedPremisesRecordCarriesTheAnnex) {
  // The rent of 1200.00 is written in 15 digits with no sign place. Stair, floor and door each
  // take 3 bytes, as "A  2  D  ".
  const std::string want = assemble({{1, 17, kStart},
                                     {18, 9, "A28000000"},
                                     {27, 9, blanks(9)},
                                     {36, 40, padded("INMUEBLES \xC7ORA SA", 40)},
                                     {76, 1, "I"},
                                     {77, 23, blanks(23)},
                                     {100, 15, "000000000120000"},
                                     {115, 1, "1"},
                                     {116, 25, padded("1234567AB1234C0001XY", 25)},
                                     {141, 5, "CL   "},
                                     {146, 50, padded("MAYOR", 50)},
                                     {196, 3, blanks(3)},
                                     {199, 5, "00012"},  // house number "12B"
                                     {204, 9, blanks(9)},
                                     {213, 9, "A  2  D  "},
                                     {222, 70, blanks(70)},
                                     {292, 30, padded("A CORU\xD1" "A", 30)},
                                     {322, 5, blanks(5)},
                                     {327, 7, "1515001"},
                                     {334, 167, blanks(167)}},
                                    kLength);
  // The annex record comes after every key record, so it is the last record, at index 7.
  EXPECT_EQ(records().at(7), want);
}

TEST_F(RecordFile347Test, EachDeclaredEntryIsWrittenAsItsKeyAsks) {
  // Each case gives a record index, a 1-based position as in the layout, and the bytes expected
  // there. SCOPED_TRACE names the case that fails.
  const struct {
    const char* what;
    std::size_t record, position;
    std::string bytes;
  } cases[] = {
      {"a foreign party: province 99 and its country", 2, 77, "99DE A"},
      {"a foreign party without a tax identifier", 2, 18, blanks(9)},
      {"negative purchases", 2, 83, "N000000000123456"},
      {"negative purchases of the first quarter", 2, 136, "N000000000123456"},
      {"the rest of the foreign VAT number", 2, 264, padded("DE123456789", 17) + " X "},
      {"a third party without a tax identifier", 3, 18, blanks(9)},
      {"sales and cash received with its year", 3, 82, "B" + amount(30000) + "  000000000005000" + amount(0) + "2021"},
      {"the sales and real estate by quarter", 3, 136, amount(30000) + amount(0) + amount(0)},
      {"cash alone is declared under key B", 4, 82, "B" + amount(0) + "  000000000007500" + amount(0) + "2020"},
      {"rent received marks the key-B record", 5, 99, " X"},
      {"a key-C record carries its amount", 6, 82, "C" + amount(1000)},
      {"and no quarters of the purchases", 6, 136, zero_quarters()},
  };
  const std::vector<std::string> file = records();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Subtracting 1 turns the layout's 1-based position into substr's offset.
    EXPECT_EQ(file.at(c.record).substr(c.position - 1, c.bytes.size()), c.bytes);
  }
}

TEST_F(RecordFile347Test, ADeclarantWithoutThirdPartiesOrReplacedReturnWritesItsRecordAlone) {
  // A person's name loses its trailing digit in the record, as the checks below show. The empty
  // header record leaves the replaced-return fields unmarked.
  add_declarant(9, {{"NIF", rt::Value("12345678Z")}, {"NOMBRE", rt::Value("PEÑA RUIZ, LUIS 2")}});
  add_third_party(9, 0, {});
  // MINTERNET "-" turns the support mark at position 58 from "T" into "P".
  rt::globals().set("MINTERNET", "-");
  const std::string bytes = render_list_file(*record_file_347(), {*areas().table(5), declarants(), "9"});
  ASSERT_EQ(bytes.size(), kLength + 2);
  EXPECT_EQ(bytes.substr(57, 1), "P");  // the file for the import program
  EXPECT_EQ(bytes.substr(17, 40), padded("PE\xD1" "A RUIZ, LUIS", 40));       // a person's name: no digits
  EXPECT_EQ(bytes.substr(67, 40), padded("PE\xD1" "A RUIZ, LUIS", 40));       // the declarant is its contact
  EXPECT_EQ(bytes.substr(120, 15), "  " + std::string(13, '0'));            // nothing replaced
  // Both count/sum pairs are zero: nine digits of count, then a 16-byte amount, twice.
  EXPECT_EQ(bytes.substr(135, 50), "000000000" + amount(0) + "000000000" + amount(0));
}

}  // namespace
}  // namespace taxelia::testing
