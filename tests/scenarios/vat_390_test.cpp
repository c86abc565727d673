#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "runtime/keys/keys.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "support/file_bytes.h"
#include "support/scenario.h"
#include "support/vat_scenario.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

// From the main menu in the fourth quarter: declarant 5 enters its last 303 of the year and
// finishes it pending; the declaration menu then opens the 390, which adds up the year, is
// accepted screen by screen, finished and prepared at once as the year's internet file.
TEST(VatAnnualSummary, TheLastReturnOfTheYearThenTheSummaryToItsInternetFile) {
  Scenario s;
  s.working_period("4T", "12");  // the year's end
  ASSERT_EQ(s.first_start(), 0);
  ASSERT_NO_FATAL_FAILURE(add_vat_declarant(s.folder()));
  enter_303_accrued_vat(s);
  s.press(kEnter).press(kEnter).press(kEnter);  // the 303's three screens accepted: saved
  s.type("+").type("-");                        // finished, left pending
  s.then([] { EXPECT_NE(Scenario::row(23).find("¿ ACUMULA ?"), std::string::npos); });
  s.type("+");
  for (int screen = 0; screen < 16; ++screen) s.press(kEnter);  // general regime and sectors, no simplified
  s.type("+").type("P").press(kEnter).type("+");                 // finished, prepared, marked printed
  s.type("-").type("-");
  EXPECT_EQ(s.run(), std::nullopt);

  const std::string bytes = testing_support::file_bytes(s.root() / "AEAT" / "390" / "3902022.005");
  const std::string open = "<T390020220A0000>";
  ASSERT_EQ(bytes.size(), open.size() + 311 + 1187 + 1619 + 378 + 828 + open.size() + 1);
  const std::string pages = bytes.substr(open.size() + 311);
  EXPECT_EQ(pages.substr(0, 22), "<T39001000>  B12345674");
  EXPECT_EQ(pages.substr(1187 + 148, 34), std::string(11, '0') + "200000" + std::string(12, '0') + "42000");
  rt::Table summaries(s.folder() / "LIQ390.DBF");
  EXPECT_EQ(summaries.get("ESTADO").text(), "+ ");
  EXPECT_EQ(summaries.get("INGTRIM").number(), 420);
}

}  // namespace
}  // namespace taxelia::testing
