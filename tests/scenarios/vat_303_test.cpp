#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/keys/keys.h"
#include "runtime/table/table.h"
#include "support/file_bytes.h"
#include "support/scenario.h"
#include "support/vat_scenario.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kPgDn;

// From the main menu: declarant 5, quarterly general regime, enters its VAT return on both
// screens of accrued and deductible VAT, finishes it and has the internet file prepared at once.
TEST(VatReturn, AQuarterlyReturnFromTheMainMenuToItsInternetFile) {
  Scenario s;
  ASSERT_EQ(s.first_start(), 0);
  ASSERT_NO_FATAL_FAILURE(add_vat_declarant(s.folder()));
  enter_303_accrued_vat(s);
  s.then([] {
    EXPECT_EQ(Scenario::cells(7, 49, 12), "      420.00");
    EXPECT_EQ(Scenario::cells(21, 66, 13), "       420.00");
  });
  s.press(kEnter);                                          // accrued VAT accepted
  s.type("+").type("500").press(kEnter).type("105").press(kEnter).press(kPgDn).press(kPgDn);
  s.then([] { EXPECT_EQ(Scenario::cells(21, 66, 13), "       315.00"); });
  s.press(kEnter);                                          // deductible VAT accepted
  s.then([] { EXPECT_EQ(Scenario::cells(20, 64, 13), "       315.00"); });
  s.press(kEnter);                                          // the result accepted: saved
  s.type("+").type("P").press(kEnter).type("+");            // finished, prepared, marked printed
  s.type("-").type("-");
  EXPECT_EQ(s.run(), std::nullopt);

  const std::string bytes = testing_support::file_bytes(s.root() / "AEAT" / "303" / "303221T.005");
  const std::string open = "<T303020221T0000>";
  ASSERT_EQ(bytes.size(), open.size() + 311 + 1464 + 1200 + open.size() + 1);
  const std::string pages = bytes.substr(open.size() + 311);
  EXPECT_EQ(pages.substr(0, 22), "<T30301000> IB12345674");
  EXPECT_EQ(pages.substr(1464 + 322, 17), std::string(12, '0') + "31500");  // T
  rt::Table declarations(s.folder() / "LIQIVA.DBF");
  EXPECT_EQ(declarations.get("ESTADO").text(), "+ ");
  EXPECT_EQ(declarations.get("CUODEDINT").number(), 105);
}

}  // namespace
}  // namespace taxelia::testing
