// The summary's record file written from payees and income lines held in tables, compared byte
// for byte with records put together here from the published layout; the sick leave declared
// once per payee and the declarant record's totals equal to the sums of the records written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "models/annual/payees.h"
#include "models/annual/payees_fixture.h"
#include "output/list_file.h"
#include "runtime/text/cp850.h"
#include "support/record_spans.h"

namespace taxelia::testing {
namespace {

using testing_support::assemble;

// Fillers for fixed-width fields, so a 13-wide amount with nothing in it is zeros(13) and an empty
// 178-wide tail is blanks(178).
std::string zeros(std::size_t n) { return std::string(n, '0'); }
std::string blanks(std::size_t n) { return std::string(n, ' '); }
// Digits right-aligned in a zero-filled field.
std::string z(std::size_t width, const std::string& digits) { return zeros(width - digits.size()) + digits; }
// A signed amount field: the sign place, then the digits zero-filled.
std::string s(std::size_t width, const std::string& digits, bool negative = false) {
  // The width counts the sign place: s(14, "1234", true) is "N" then nine zeros then "1234", 14
  // characters, and a positive amount puts a blank where the N would go.
  return (negative ? "N" : " ") + z(width - 1, digits);
}
// Names are left-aligned and blank-filled on the right; income_record pads each name to 40 this
// way, while every other Expected field must already come at its width.
std::string padded(std::string text, std::size_t width) { return text + blanks(width - text.size()); }

// The blocks of a line that carries no personal, family or sick-leave data.
const std::string kNoPersonal = "00000" + blanks(9) + "0000" + zeros(13);
// These constants are the empty forms of the 31-wide personal block at 153, the 58-wide family
// block at 197 and the 67-wide sick-leave block at 255. kNoSickLeave equals s(14, "0") + z(13,
// "0") + s(14, "0") + zeros(26), the filled block's own layout with every amount zero.
const std::string kNoFamily = zeros(58);
const std::string kNoSickLeave = " " + zeros(26) + " " + zeros(39);

// One income line's variable fields, in the order income_record lays them out.
struct Expected {
  std::string payee_nif, name, province, key, subkey, money, withheld, kind, on_account, passed_on, year, personal,
      expenses, family, sick_leave;
};

// Fields are placed by 1-based start and width, and they tile positions 1 to 500 with no gap,
// since 323 + 178 = 501. The record type 2, model 190, year 2022 and the declarant's identifier
// are fixed here, so each test line states only what differs.
std::string income_record(const Expected& e) {
  return assemble({{1, 1, "2"},
                   {2, 3, "190"},
                   {5, 4, "2022"},
                   {9, 9, "B12345674"},
                   {18, 9, e.payee_nif},
                   {27, 9, blanks(9)},
                   {36, 40, padded(e.name, 40)},
                   {76, 2, e.province},
                   {78, 1, e.key},
                   {79, 2, e.subkey},
                   {81, 14, e.money},
                   {95, 13, e.withheld},
                   {108, 14, e.kind},
                   {122, 13, e.on_account},
                   {135, 13, e.passed_on},
                   {148, 4, e.year},
                   {152, 1, "0"},
                   {153, 31, e.personal},
                   {184, 13, e.expenses},
                   {197, 58, e.family},
                   {255, 67, e.sick_leave},
                   {322, 1, "0"},
                   {323, 178, blanks(178)}},
                  kListRecordLength);
}

// SetUp builds one declarant, four payee slots and five income lines. Each test then reads the
// rendered file or adds to these tables before reading it.
class PayeesRecordTest : public PayeesTest {
 protected:
  void SetUp() override {
    PayeesTest::SetUp();
    declarant({{"NIF", rt::Value("B12345674")},
               {"NOMBRE", rt::Value("CONSTRUCCIONES ALBA SL")},
               {"TELEFONO", rt::Value("912345678")},
               {"JURIDICA", rt::Value("+")},
               {"REPRENOM", rt::Value("GARCIA PEREZ JUAN")}});
    // This receipt appears in the declarant record as "S" at 122 and "1234567890000" at 123.
    payee(0, {{"NOMBRE", rt::Value("1234567890")}});  // the replaced return's receipt, 10 digits
    // Two key-A lines and sick leave; a spouse in her care and one child under three.
    payee(1, {{"NIF", rt::Value("12345678Z")},
              {"NOMBRE", rt::Value(rt::cp("IBAÑEZ RUIZ MARIA"))},
              {"CODIGPOS", rt::Value("28001")},
              {"NACIM", rt::Value(1980)},
              {"SITFAM", rt::Value(2)},
              {"CONYUGE", rt::Value("87654321X")},
              {"MOVILID", rt::Value(1)},
              {"REDUCC", rt::Value(100.0)},
              {"GASTOS", rt::Value(2000.0)},
              {"MENOR3", rt::Value(1)},
              {"HIJO1", rt::Value(1)},
              {"ILTRETRI", rt::Value(500.0)},
              {"ILTRETEN", rt::Value(50.0)}});
    // Key A and key B of subkey 2; sick leave carried by the key-A line.
    payee(2, {{"NIF", rt::Value("11111111H")},
              {"NOMBRE", rt::Value("LOPEZ GIL ANA")},
              {"CODIGPOS", rt::Value("08001")},
              {"SITFAM", rt::Value(3)},
              {"GASTOS", rt::Value(300.0)},
              {"ILTRETRI", rt::Value(300.0)},
              {"ILTRETEN", rt::Value(30.0)}});
    // An entity paid a refund of an earlier year.
    payee(3, {{"NIF", rt::Value("A28000001")}, {"NOMBRE", rt::Value(rt::cp("GÓMEZ & CÍA, S.A."))}, {"CODIGPOS", rt::Value("41001")}});
    // Appended out of order: the file follows keys, then payees.
    line(3, "G", 1, {{"RETRIBUCI", rt::Value(-12.34)}, {"EJERCICIO", rt::Value(2021)}});
    line(2, "B", 2, {{"RETRIBUCI", rt::Value(8000.0)}, {"RETENCION", rt::Value(800.0)}});
    // For this line, 20000.00 paid, 3000.00 withheld, 600.00 in kind and 90.00 on account become
    // s(14, "2000000"), z(13, "300000"), s(14, "60000") and z(13, "9000") in the first income
    // record.
    line(1, "A", 1, {{"RETRIBUCI", rt::Value(20000.0)}, {"RETENCION", rt::Value(3000.0)}, {"ESPECIE", rt::Value(600.0)},
                     {"INGRESO", rt::Value(90.0)}});
    line(2, "A", 1, {{"RETRIBUCI", rt::Value(10000.0)}, {"RETENCION", rt::Value(1500.0)}});
    line(1, "A", 2, {{"RETRIBUCI", rt::Value(1000.0)}, {"RETENCION", rt::Value(100.0)}});
  }

  // The model 190 file is rendered by the list-file writer, with the table open in area 2 passed
  // as both of its table arguments.
  static std::string file() {
    const rt::Table& company = *areas().table(2);
    return render_list_file(*payees::record_file_190(), {company, company, "6"});
  }
};

TEST_F(PayeesRecordTest, TheFileHoldsTheDeclarantRecordAndOneRecordPerLineByKeyThenPayee) {
  // Payee 1's personal block is birth year, family situation, spouse's identifier and four
  // one-digit fields, then REDUCC 100.00 as 10000 cents. Its two lines differ only in the sixth
  // character, 1 against 2.
  const std::string first_payee_personal = "1980" "2" "87654321X" "0" "1" "0" "1" + z(13, "10000");
  // The widths add up to 26 + 1 + 1 + 16 + 10 + 4 = 58, the family block's width.
  const std::string first_payee_family = zeros(26) + "1" "0" "00" "00" "00" "00" "00" "00" "00" "00" + zeros(10) + "1000";
  const std::string declarant_record = assemble({{1, 1, "1"},
                                                 {2, 3, "190"},
                                                 {5, 4, "2022"},
                                                 {9, 9, "B12345674"},
                                                 {18, 40, padded("CONSTRUCCIONES ALBA SL", 40)},
                                                 {58, 1, "T"},
                                                 {59, 9, "912345678"},
                                                 {68, 40, padded("GARCIA PEREZ JUAN", 40)},
                                                 {108, 13, "1900000000000"},
                                                 {121, 1, " "},
                                                 {122, 1, "S"},
                                                 {123, 13, "1234567890000"},
                                                 {136, 9, z(9, "5")},
                                                 // 20000 + 600 + 1000 + 10000 + 8000 - 12.34 + sick leave 500 + 300
                                                 {145, 16, s(16, "4038766")},
                                                 // 3000 + 90 + 100 + 1500 + 800 + sick leave 50 + 30
                                                 {161, 15, z(15, "557000")},
                                                 {176, 325, blanks(325)}},
                                                kListRecordLength);
  // The expected order is payee 1's two key-A lines, payee 2's key-A and key-B lines, then payee
  // 3's key-G line. Sick leave fills the block only on each payee's first key-A line. The Ñ
  // becomes the single byte \xD1, while payee 3's accented vowels come out plain.
  const std::vector<std::string> records = {
      declarant_record,
      income_record({"12345678Z", "IBA\xD1" "EZ RUIZ MARIA", "28", "A", "00", s(14, "2000000"), z(13, "300000"),
                     s(14, "60000"), z(13, "9000"), zeros(13), "0000", first_payee_personal, z(13, "200000"),
                     first_payee_family, s(14, "50000") + z(13, "5000") + s(14, "0") + zeros(26)}),
      income_record({"12345678Z", "IBA\xD1" "EZ RUIZ MARIA", "28", "A", "00", s(14, "100000"), z(13, "10000"), s(14, "0"),
                     zeros(13), zeros(13), "0000", "1980" "2" "87654321X" "0" "2" "0" "1" + z(13, "10000"),
                     z(13, "200000"), first_payee_family, kNoSickLeave}),
      income_record({"11111111H", "LOPEZ GIL ANA", "08", "A", "00", s(14, "1000000"), z(13, "150000"), s(14, "0"),
                     zeros(13), zeros(13), "0000", "0000" "3" + blanks(9) + "0" "1" "0" "0" + zeros(13), z(13, "30000"),
                     zeros(58), s(14, "30000") + z(13, "3000") + s(14, "0") + zeros(26)}),
      income_record({"11111111H", "LOPEZ GIL ANA", "08", "B", "02", s(14, "800000"), z(13, "80000"), s(14, "0"), zeros(13),
                     zeros(13), "0000", kNoPersonal, zeros(13), kNoFamily, kNoSickLeave}),
      income_record({"A28000001", "GOMEZ & CIA, S.A.", "41", "G", "01", s(14, "1234", true), zeros(13), s(14, "0"),
                     zeros(13), zeros(13), "2021", kNoPersonal, zeros(13), kNoFamily, kNoSickLeave}),
  };
  std::string want;
  // Each record is followed by CRLF, so record r starts at r * 502.
  for (const std::string& r : records) want += r + "\r\n";
  const std::string got = file();
  // The sizes are compared first, so a missing or extra record fails here instead of shifting
  // every later comparison.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t r = 0; r < records.size(); ++r) {
    SCOPED_TRACE("record " + std::to_string(r + 1));
    // Comparing record by record, under a trace, means a failure names the record that differs.
    EXPECT_EQ(got.substr(r * 502, 502), want.substr(r * 502, 502));
  }
}

// Whatever the lines, the declarant record's count and sums are those of the records written.
TEST_F(PayeesRecordTest, TheDeclarantRecordSumsWhatTheLineRecordsCarry) {
  // A payee whose only line cannot carry sick leave declares none of it anywhere.
  payee(4, {{"NIF", rt::Value("22222222J")}, {"NOMBRE", rt::Value("PEREZ LUIS")}, {"ILTRETRI", rt::Value(999.0)}});
  // Key B of subkey 2 cannot carry sick leave, so payee 4's 999.00 is declared nowhere and only
  // its 1.00 adds to the total.
  line(4, "B", 2, {{"RETRIBUCI", rt::Value(1.0)}});
  const std::string got = file();
  // This count includes the declarant record.
  const std::size_t records = got.size() / 502;
  long long money = 0, withheld = 0;
  // The loop starts at 1 to skip the declarant record, and reading 500 characters leaves out the
  // CRLF.
  for (std::size_t r = 1; r < records; ++r) {
    const std::string rec = got.substr(r * 502, 500);
    const auto signed_cents = [&](std::size_t pos, std::size_t len) {
      // Here pos is the field's 1-based start, which is the sign place. As a 0-based index,
      // rec[pos - 1] is the sign and substr(pos, len - 1) is the digits after it. For {81, 14},
      // the sign is at index 80 and the digits take indexes 81 to 93.
      const long long v = std::stoll(rec.substr(pos, len - 1));
      return rec[pos - 1] == 'N' ? -v : v;
    };
    // The amounts summed are money paid, in kind, and the sick-leave block's two signed amounts at
    // 255 and 282. Withheld sums the 13-digit fields at 1-based positions 95, 122, 269 and 296.
    money += signed_cents(81, 14) + signed_cents(108, 14) + signed_cents(255, 14) + signed_cents(282, 14);
    withheld += std::stoll(rec.substr(94, 13)) + std::stoll(rec.substr(121, 13)) + std::stoll(rec.substr(268, 13)) +
                std::stoll(rec.substr(295, 13));
  }
  // The 0-based offsets 135, 144 and 160 are the declarant record's fields at 136, 145 and 161.
  EXPECT_EQ(got.substr(135, 9), z(9, std::to_string(records - 1)));
  EXPECT_EQ(got.substr(144, 16), s(16, std::to_string(money)));
  EXPECT_EQ(got.substr(160, 15), z(15, std::to_string(withheld)));
  // The first test's 40387.66 plus payee 4's 1.00 gives 4038766 + 100 cents.
  EXPECT_EQ(money, 4038766 + 100);
}

TEST_F(PayeesRecordTest, ADeclarantWithoutPayeesHasItsRecordAloneWithZeroTotals) {
  // MNUMERO now names a declarant that has no payees.
  rt::globals().set("MNUMERO", kDeclarant + 1);
  // With MINTERNET set to "-", position 58 holds P, where the first test expects T.
  rt::globals().set("MINTERNET", "-");
  const std::string got = file();
  ASSERT_EQ(got.size(), 502u);
  EXPECT_EQ(got.substr(57, 1), "P");
  EXPECT_EQ(got.substr(121, 14), " " + zeros(13));  // not a replacing return
  // The count, the sum paid and the sum withheld are all zero, and the zero sum still has its
  // blank sign place.
  EXPECT_EQ(got.substr(135, 40), zeros(9) + s(16, "0") + zeros(15));
}

}  // namespace
}  // namespace taxelia::testing
