// The control listing of the payees' summary written to its file: four-digit payee numbers,
// a payee's sick leave on its line that carries it but not in the sheet sums, and a sheet
// block after every fourth line and after the last.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "listings/listing_fixture.h"
#include "models/annual/payees.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;

class PayeesListingTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    add_declarant_with(kDeclarant, "TALLERES PEREZ SL", {.retencion = "A"});
    table("EMPRESAS").seek(rt::Value(kDeclarant));
    vars().set("MNUMERO", kDeclarant);
    open_borrowed(model_entry("190").borrows);
  }
  static void line(int payee, const char* key, int subkey, double money) {
    rt::Table& t = table("RETRI");
    ASSERT_TRUE(t.append_blank());
    t.put("NUMEMPRE", kDeclarant);
    t.put("NUMPERCE", payee);
    t.put("CLAVE", key);
    t.put("SUBCLAVE", subkey);
    t.put("RETRIBUCI", money);
    t.unlock();
  }
  static void payee(int number, double sick_leave = 0) {
    add_numbered("PERCE", kDeclarant, number, "PAYEE " + std::to_string(number));
    rt::Table& p = table("PERCE");
    p.lock_record();
    p.put("NIF", "12345678Z");
    p.put("ILTRETRI", sick_leave);
    p.unlock();
  }
};

TEST_F(PayeesListingTest, LinesByKeyInSheetsOfFourWithFourDigitPayees) {
  payee(1, 500);
  payee(2);
  payee(3);
  payee(1234);
  line(3, "G", 1, 500);
  line(1234, "C", 0, 400);
  line(1, "A", 1, 100);
  line(2, "A", 1, 300);
  line(1, "A", 2, 200);
  payees::VISUA190();
  const std::vector<std::string> lines = lines_of("VISUA190.TXT");
  const auto starting = [&](const std::string& start) {
    std::vector<std::string> found;
    std::ranges::copy_if(lines, std::back_inserter(found), [&](const std::string& l) { return l.starts_with(start); });
    return found;
  };
  const std::vector<std::string> detail = starting("A 0");
  ASSERT_EQ(detail.size(), 3u);
  EXPECT_EQ(detail[0].substr(0, 20), "A 01 0001 12345678Z ");
  EXPECT_EQ(detail[0].substr(102, 10), "    600.00");  // with its sick leave
  EXPECT_EQ(detail[1].substr(102, 10), "    200.00");  // the same payee's next key-A line: none
  ASSERT_EQ(starting("C    1234 12345678Z").size(), 1u);
  std::vector<std::string> sheets;
  for (const std::string& l : lines)
    if (l.find("SUMAS HOJA") != std::string::npos) sheets.push_back(l.substr(83));
  const std::vector<std::string> want = {"SUMAS HOJA 001/2" + std::string(2, ' ') + "   1,000.00",
                                         "SUMAS HOJA 002/2" + std::string(2, ' ') + "     500.00"};
  ASSERT_EQ(sheets.size(), 2u);
  for (std::size_t i = 0; i < sheets.size(); ++i) EXPECT_EQ(sheets[i].substr(0, 29), want[i]);
  EXPECT_NE(std::ranges::find_if(lines, [](const std::string& l) { return l.find("I.- TOTALES CLAVES") != std::string::npos; }),
            lines.end());
  EXPECT_EQ(viewed(), "VISUA190.TXT\n");
}

// On the printer: condensed print, and a page that reaches its length less twelve lines before
// a detail line goes on on the next, with its page number and the declarant.
TEST_F(PayeesListingTest, ThePrinterBreaksPagesBeforeADetailLine) {
  rt::printer().set_raw(true);
  vars().set("MMEMIMPWIN", "-");
  vars().set("MLONG", 30);  // a break once 18 lines are used: the second key-G line starts page 2
  payee(1);
  for (int n = 0; n < 3; ++n) line(1, "G", 1, 10);
  payees::VISUA190();
  const std::string printed = this->printed();
  EXPECT_EQ(printed.substr(0, 3), "\x1B" "C\x1E");  // the page length
  EXPECT_NE(printed.find('\x0F'), std::string::npos);  // condensed
  const std::size_t go_on = printed.find(rt::cp("Continúa"));
  ASSERT_NE(go_on, std::string::npos);
  EXPECT_EQ(printed.find(rt::cp("Continúa"), go_on + 1), std::string::npos);  // one break
  EXPECT_NE(printed.find(rt::cp("Página : 02"), go_on), std::string::npos);
  EXPECT_NE(printed.find(rt::cp("Continuación"), go_on), std::string::npos);
}

}  // namespace
}  // namespace taxelia::testing
