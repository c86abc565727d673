/*
 * Tests the tax identifier checks at two levels. check_tax_id, check_personal_id, control_letter
 * and is_natural_person_id are tested as pure functions returning a TaxIdVerdict. F_NIFCIF and
 * F_NIFNIE are tested as field validations that write a corrected identifier back into a variable,
 * ring the bell and show messages. A verdict holds whether the text was accepted, the identifier
 * to write back and the fault of a refusal without correction; Expect and verdict build one from
 * each table row. The field tests run on the ShellTest headless console, queuing keys and reading
 * screen rows.
 */
#include "shell/tax_id.h"

#include <set>

#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "shell_fixture.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

// What a check should give: accepted or not, the identifier written back (nullptr: none, the
// field keeps what was typed) and the reason of a refusal without correction.
struct Expect {
  bool accepted;
  const char* value;
  TaxIdFault fault = TaxIdFault::None;
};

// A null value becomes std::nullopt, meaning the variable is left as typed.
TaxIdVerdict verdict(Expect e) {
  return TaxIdVerdict{e.accepted, e.value ? std::optional<std::string>(e.value) : std::nullopt, e.fault};
}

// Blank input, all spaces or empty, is accepted with nothing written back.
constexpr Expect kBlank{true, nullptr};
constexpr Expect kNotAccepted{false, nullptr, TaxIdFault::NotAccepted};

// One personal number for each remainder of the division by 23, 0 to 22, hence each of the
// 23 control letters, at several magnitudes.
constexpr const char* kPersonalNumbers[] = {
    "86856165T", "06480895R", "71924866W", "53241553A", "41403730G", "49081936M",
    "75893911Y", "08302984F", "68106872P", "43464098D", "20246634X", "38870701B",
    "07933678N", "78220483J", "52992313Z", "12175295S", "11535643Q", "28816303V",
    "17874422H", "09722234L", "81733096C", "87366947K", "05032583E"};

TEST(TaxIdRules, PersonalNumberGetsTheControlLetterOfItsRemainder) {
  std::set<char> letters;
  // Each number is checked complete, with a blank in place of its letter, and with a wrong letter.
  // Both checks must accept the first and correct the other two back to the complete number
  // without accepting them.
  for (const std::string id : kPersonalNumbers) {
    const std::string digits = id.substr(0, 8);
    // B replaces a correct A and A replaces any other letter, so this letter is always wrong.
    const std::string wrong_letter = digits + (id.back() == 'A' ? 'B' : 'A');
    for (auto check : {check_tax_id, check_personal_id}) {
      EXPECT_EQ(check(id), verdict({true, id.c_str()})) << id;
      EXPECT_EQ(check(digits + ' '), verdict({false, id.c_str()})) << id;
      EXPECT_EQ(check(wrong_letter), verdict({false, id.c_str()})) << wrong_letter;
    }
    letters.insert(id.back());
  }
  // Twenty-three different letters prove that the list covers every remainder and that no two
  // remainders share a letter.
  EXPECT_EQ(letters.size(), 23u);
  // 86856165 = 23 × 3776355 ends in T, so control_letter(23) giving T shows the argument is taken
  // modulo 23.
  EXPECT_EQ(control_letter(23), 'T');
  EXPECT_EQ(control_letter(22), 'E');
}

// Worked examples: 12345678 = 23 × 536768 + 14, and the expected letter is Z. In 12X45678Z only
// the leading 12 is kept, padded to 00000012, and 12 gives N. Short numbers are padded with zeros
// on the left, leading blanks are dropped, and only check_tax_id takes entity identifiers.
TEST(TaxIdRules, IdentifiersOfEveryKind) {
  struct Case {
    const char* typed;
    Expect any;       // check_tax_id
    Expect personal;  // check_personal_id
  } cases[] = {
      {"         ", kBlank, kBlank},
      {"", kBlank, kBlank},
      {"12345678 ", {false, "12345678Z"}, {false, "12345678Z"}},
      {"12345678Z", {true, "12345678Z"}, {true, "12345678Z"}},
      {"1234567L ", {true, "01234567L"}, {true, "01234567L"}},  // remainder 19
      {" 1234567L", {true, "01234567L"}, {true, "01234567L"}},
      {"012345678", {false, "12345678Z"}, {false, "12345678Z"}},  // 8 digits after the zero
      {"12X45678Z", {false, "00000012N"}, {false, "00000012N"}},  // stray text after the digits
      {"12345678 Z", {false, "12345678Z"}, {false, "12345678Z"}},
      {"X1234567 ", {false, "X1234567L"}, {false, "X1234567L"}},  // number 01234567
      {"Y1234567X", {true, "Y1234567X"}, {true, "Y1234567X"}},    // 11234567, remainder 10
      {"B12345674", {true, "B12345674"}, kNotAccepted},
      {"B12345670", {false, "B12345674"}, kNotAccepted},
      {"Q12345670", {false, "Q1234567D"}, kNotAccepted},
      {"Q1234567 ", kNotAccepted, kNotAccepted},
      {"I12345674", {false, nullptr, TaxIdFault::WrongEntityLetter}, kNotAccepted},
      {"00000000T", {false, nullptr, TaxIdFault::WrongEntityLetter}, kNotAccepted},
      // Nine digits have no 8-digit personal number to complete: refused as typed.
      {"123456789", {false, nullptr, TaxIdFault::TooManyDigits}, {false, nullptr, TaxIdFault::TooManyDigits}},
      {"999999999", {false, nullptr, TaxIdFault::TooManyDigits}, {false, nullptr, TaxIdFault::TooManyDigits}},
      {"99999999 ", {false, "99999999R"}, {false, "99999999R"}},
  };
  // Both checks run on each row; the quotes in the failure text make leading and trailing blanks
  // visible.
  for (const auto& c : cases) {
    EXPECT_EQ(check_tax_id(c.typed), verdict(c.any)) << '"' << c.typed << '"';
    EXPECT_EQ(check_personal_id(c.typed), verdict(c.personal)) << '"' << c.typed << '"';
  }
}

// X, Y and Z stand for a leading 0, 1 and 2. So X0000001R uses the number 1, remainder 1, the same
// letter R as 99999999 = 23 × 4347826 + 1 in the previous test.
TEST(TaxIdRules, ForeignerNumbersStandForPersonalNumbersOf0_1And2) {
  struct Case {
    const char* typed;
    Expect verdict;
  } cases[] = {
      {"X1234567L", {true, "X1234567L"}},  {"X0000001R", {true, "X0000001R"}},
      {"X9999999J", {true, "X9999999J"}},  {"Y0000001S", {true, "Y0000001S"}},
      {"Y9999999G", {true, "Y9999999G"}},  {"Z1234567R", {true, "Z1234567R"}},
      {"Z0000001Y", {true, "Z0000001Y"}},  {"Z9999999H", {true, "Z9999999H"}},
      {" Z7654321H", {true, "Z7654321H"}}, {"Y7654321 ", {false, "Y7654321G"}},
      {"Z7654321J", {false, "Z7654321H"}}, {"X123     ", {false, "X0000123P"}},
      {"Y123     ", {false, "Y0000123E"}},  // 10000123: the written-back number is the one checked
      {"X12A4567N", {false, "X0000012N"}},
  };
  for (const auto& c : cases)
    for (auto check : {check_tax_id, check_personal_id})
      EXPECT_EQ(check(c.typed), verdict(c.verdict)) << '"' << c.typed << '"';
}

TEST(TaxIdRules, EveryEntityLetterTakesItsControl) {
  // 1234567: doubled 1, 3, 5, 7 give 2 + 6 + 1 + 5, then 2 + 4 + 6: sum 26, control 4 (or "D").
  for (const char letter : std::string_view("ABCDEFGHJKLMNPQSRUVW")) {
    // For P, Q and S the expected identifier ends in the letter D; for the other letters it ends
    // in the digit 4.
    const bool letter_control = letter == 'P' || letter == 'Q' || letter == 'S';
    const std::string id = std::string(1, letter) + "1234567" + (letter_control ? 'D' : '4');
    EXPECT_EQ(check_tax_id(id), verdict({true, id.c_str()})) << id;
    // A wrong final 9 must be corrected to the expected identifier, not accepted.
    EXPECT_EQ(check_tax_id(id.substr(0, 8) + '9'), verdict({false, id.c_str()})) << id;
    EXPECT_EQ(check_personal_id(id), verdict(kNotAccepted)) << id;
  }
  for (const char* refused : {"I12345674", "O12345674", "T12345674", "\xA5" "12345674"})  // Ñ in CP850
    EXPECT_EQ(check_tax_id(refused), verdict({false, nullptr, TaxIdFault::WrongEntityLetter})) << refused;

  // Worked examples: B0000001 doubles its odd-position 1 to 2, so the sum is 2, the control 8,
  // written 8 or H. B9999999 doubles each 9 to 18, counted as 1 + 8 = 9, so 4 × 9 + 3 × 9 = 63 and
  // the control is 7. S5000000 doubles 5 to 10, counted as 1, so the control is 9, written I. A
  // wrong length or stray text gives NotAccepted.
  struct Case {
    const char* typed;
    Expect verdict;
  } cases[] = {
      {"A00000000", {true, "A00000000"}},   // sum 0: control 10, written "0"
      {"P0000000J", {true, "P0000000J"}},   // or "J"
      {"A0000000J", {true, "A0000000J"}},   // a letter typed as control asks for a letter
      {"B0000001H", {true, "B0000001H"}},   {"B0000001A", {false, "B0000001H"}},
      {"B00000010", {false, "B00000018"}},  {"B0000001K", {false, "B00000018"}},
      {"B99999997", {true, "B99999997"}},   {"S5000000I", {true, "S5000000I"}},
      {"B12A45674", kNotAccepted},          {"B123456740", kNotAccepted},
      {"B1234567", kNotAccepted},
  };
  for (const auto& c : cases) EXPECT_EQ(check_tax_id(c.typed), verdict(c.verdict)) << c.typed;
}

// Only personal and foreigner numbers count as natural persons, leading blanks aside: a lone 1
// counts, while entity identifiers, 00000000T and blank input do not.
TEST(TaxIdRules, NaturalPersonsArePersonalAndForeignerNumbers) {
  struct Case {
    const char* id;
    bool natural;
  } cases[] = {{"12345678Z", true}, {"01234567L", true},  {"1", true},          {"X1234567L", true},
               {"Y1234567X", true}, {"Z1234567R", true},  {"  Z1234567R", true}, {"B12345674", false},
               {"Q1234567D", false}, {"00000000T", false}, {"         ", false},  {"", false}};
  for (const auto& c : cases) EXPECT_EQ(is_natural_person_id(c.id), c.natural) << '"' << c.id << '"';
}

// The validations on the field's variable, and through the read loop.
class TaxIdFieldTest : public ShellTest {
 protected:
  static constexpr int kRow = 7;
  static constexpr int kCol = 5;
  static constexpr const char* kHelp = " /[.] Salto. Cálculo Automático del NIF/NIE/CIF";

  // The declarant's identifier field followed by another field, as the cover screen reads them.
  void define_fields() {
    // The when clause puts the help text on the message row; the valid clause runs F_NIFCIF on the
    // variable, so its write-back is what the field then shows.
    F_GET(kRow, kCol, "MDECLANIF", "!!!!!!!!!", [] { return F_WHEN(3, rt::cp(kHelp)); },
          [] { return F_NIFCIF("MDECLANIF"); });
    F_GET(kRow + 2, kCol, "MNOMBRE", "!!!!!");
  }
  void SetUp() override {
    ShellTest::SetUp();
    // Nine blanks match the nine-position picture, and five match the name's.
    vars().declare("MDECLANIF", std::string(9, ' '));
    vars().declare("MNOMBRE", std::string(5, ' '));
  }
};

TEST_F(TaxIdFieldTest, ValidationsWriteBackThroughListIndexes) {
  // The validation takes a variable expression, here a list element picked by MNUM, and writes the
  // correction into that element.
  vars().declare("A_REPRENIF", rt::List{rt::Value("         "), rt::Value("X1234567 ")});
  vars().declare("MNUM", 2);
  // The first call writes X1234567L and refuses; the second finds it correct and accepts.
  EXPECT_FALSE(F_NIFNIE("A_REPRENIF[MNUM]"));
  EXPECT_EQ(vars().text("A_REPRENIF[MNUM]"), "X1234567L");
  EXPECT_TRUE(F_NIFNIE("A_REPRENIF[MNUM]"));
  vars().declare("MNUM", 1);
  EXPECT_TRUE(F_NIFNIE("A_REPRENIF[MNUM]"));
  EXPECT_EQ(vars().text("A_REPRENIF[MNUM]"), "         ");

  vars().declare("MNIF", "B12345674");
  // F_NIFNIE takes only personal and foreigner numbers; F_NIFCIF takes entity identifiers too.
  EXPECT_FALSE(F_NIFNIE("MNIF"));
  EXPECT_TRUE(F_NIFCIF("MNIF"));
  EXPECT_EQ(vars().text("MNIF"), "B12345674");
  vars().declare("MNIF", "1234567L  ");  // a variable wider than the identifier keeps its width
  EXPECT_TRUE(F_NIFCIF("MNIF"));
  EXPECT_EQ(vars().text("MNIF"), "01234567L ");
  // No bell rings for a refusal that comes with a correction or for an accepted value.
  EXPECT_EQ(backend_.bells(), 0);
}

TEST_F(TaxIdFieldTest, RefusalsRingOnlyForAWrongEntityLetterOrTooManyDigits) {
  // The message row holds AYUDA first, so a refusal that leaves the row alone can be told apart
  // from one that writes to it.
  show_message("AYUDA");
  struct Case {
    const char* typed;
    int bells;
    const char* message;  // row 23 from column 4
  } cases[] = {
      {"Q1234567 ", 0, "AYUDA"},
      {"I12345674", 1, "AYUDA"},
      {"123456789", 1, "NIF incorrecto: el número tiene más de 8 cifras"},
  };
  // In every case the refused variable keeps what was typed; only the nine-digit refusal replaces
  // the message.
  for (const auto& c : cases) {
    vars().declare("MNIF", c.typed);
    const int before = backend_.bells();
    EXPECT_FALSE(F_NIFCIF("MNIF")) << c.typed;
    EXPECT_EQ(vars().text("MNIF"), c.typed);
    EXPECT_EQ(backend_.bells() - before, c.bells) << c.typed;
    EXPECT_EQ(rt::rtrim(row(23)).substr(4), c.message) << c.typed;
  }
  vars().declare("MNIF", "123456789");
  EXPECT_FALSE(F_NIFNIE("MNIF"));
  EXPECT_EQ(vars().text("MNIF"), "123456789");
}

TEST_F(TaxIdFieldTest, CorrectedNumberIsShownInTheFieldAndTheSecondEnterAcceptsIt) {
  define_fields();
  type("12345678");
  press(kEnter);
  std::string shown, message;
  // The probe records the field and the message row as they stand between the two queued Enters.
  backend_.probe([&] {
    shown = cells(kRow, kCol, 9);
    message = row(23);
  });
  press(kEnter);  // accepts the corrected number: the cursor goes on to the name
  type("ANA");
  press(kEnter);
  rt::getlist().read();
  EXPECT_EQ(shown, "12345678Z");
  // The row shows the mandatory-field notice followed by the help that the when clause put there.
  EXPECT_EQ(rt::rtrim(message).substr(4), std::string("Dato obligatorio") + kHelp);
  EXPECT_EQ(vars().text("MDECLANIF"), "12345678Z");
  EXPECT_EQ(vars().text("MNOMBRE"), "ANA  ");
}

TEST_F(TaxIdFieldTest, FilledEntityNumberIsCorrectedBeforeTheFieldIsLeft) {
  define_fields();
  type("B12345670");  // the last position leaves the field (confirm mode off)
  std::string shown;
  // The filled field triggers the valid clause, so the probe sees B12345674, with the control 4
  // worked out in EveryEntityLetterTakesItsControl; the two Enters then end the read with the name
  // still blank.
  backend_.probe([&] { shown = cells(kRow, kCol, 9); });
  press(kEnter);
  press(kEnter);
  rt::getlist().read();
  EXPECT_EQ(shown, "B12345674");
  EXPECT_EQ(vars().text("MDECLANIF"), "B12345674");
  EXPECT_EQ(vars().text("MNOMBRE"), "     ");
}

TEST_F(TaxIdFieldTest, NineDigitsStayAsTypedUntilTheOperatorMendsThem) {
  define_fields();
  type("123456789");
  std::string shown;
  backend_.probe([&] { shown = cells(kRow, kCol, 9); });
  type("12345678Z");  // typed over from the start of the field, which it leaves when full
  press(kEnter);
  rt::getlist().read();
  // The nine digits are refused with no correction, so they stay in the field and ring once; the
  // valid identifier retyped over them is what gets accepted.
  EXPECT_EQ(shown, "123456789");
  EXPECT_EQ(vars().text("MDECLANIF"), "12345678Z");
  EXPECT_EQ(backend_.bells(), 1);
}

}  // namespace
}  // namespace taxelia::testing
