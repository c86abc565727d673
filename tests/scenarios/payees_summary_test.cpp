#include <gtest/gtest.h>

#include <string>

#include "edition/settings_template.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/table/table.h"
#include "runtime/value/variables.h"
#include "support/file_bytes.h"
#include "support/scenario.h"
#include "support/scenario_tables.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;
using rt::key::kPgDn;

// From the main menu in December: declarant 5, with withholdings on employees, leaves its
// quarterly 111 and records a payee with one key-A line and sick leave; the summary shows the
// totals by key and its sheet, is finished and prepared at once as the year's internet file.
TEST(PayeesSummary, APayeeRecordedThenTheSummaryFinished) {
  Scenario s;
  rt::Variables settings = settings_template();
  settings.set("MMEMTRIM", "4T");
  settings.set("MMEMMES", "12");
  std::string error;
  ASSERT_TRUE(rt::save_memfile(s.folder() / "LIQMEMOR.MEM", settings, "MMEM", error)) << error;
  s.press(kEnter).type("-+");
  ASSERT_EQ(s.run(), 0);
  add_record(s.folder(), "LIQEMPRE", [](rt::Table& t) {
    t.put("NUMERO", 5);
    t.put("NIF", "B12345674");
    t.put("NOMBRE", "TALLERES PEREZ SL");
    t.put("RETENCION", "A");
  });

  s.press(kEnter).type("15").press(kEnter).type("3");
  s.press(kEsc);  // the quarter's 111 left
  s.then([] { EXPECT_NE(Scenario::row(23).find("¿ PERCEPTOR ?"), std::string::npos); });
  s.type("+").press(kEnter);                                        // payee 1
  s.type("12345678Z").type("GARCIA LOPEZ ANA").press(kEnter).press(kEnter);
  s.press(kEnter).press(kEnter).press(kEnter).type("28001").press(kEnter).press(kEnter);
  s.type("A").type("1").press(kEnter).type("20000").press(kEnter).type("3000").press(kEnter);
  s.press(kEnter).press(kEnter).press(kEnter).type("0").press(kEnter);  // line 1 to its accrual year
  s.then([] { EXPECT_NE(Scenario::row(12).find("EMPLEADO"), std::string::npos); });
  s.type(".");                                                       // no more lines
  s.type("500").press(kEnter).type("50").press(kEnter).press(kPgDn);  // sick leave
  s.type("1980").type("3").press(kPgDn).press(kPgDn).press(kPgDn).press(kPgDn);
  s.press(kEnter);  // accepted at "¿ CORRECTO ?": written
  s.type("-");      // the picker left: the summary
  s.then([] {
    EXPECT_EQ(Scenario::cells(6, 46, 32), "    1     20,500.00     3,050.00");
    EXPECT_EQ(Scenario::cells(19, 36, 3), "  1");
  });
  s.press(kEnter);          // no replaced return
  s.type("-");              // no control listing
  s.type("+").type("P").press(kEnter).type("+");  // finished, prepared, marked printed
  s.type("-").type("-");    // the declaration menu, the declarant picker
  EXPECT_EQ(s.run(), std::nullopt);

  rt::Table payees(s.folder() / "LIQPERCE.DBF");
  payees.go_to(1);
  EXPECT_EQ(payees.get("NOMBRE").text().substr(0, 17), "GARCIA LOPEZ ANA ");
  EXPECT_EQ(payees.get("TABLA").text(), "A           ");
  EXPECT_EQ(payees.get("ILTRETRI").number(), 500);
  payees.go_to(2);
  EXPECT_EQ(payees.get("NUMERO").number(), 0);  // the summary's header
  rt::Table lines(s.folder() / "LIQRETRI.DBF");
  lines.go_to(1);
  EXPECT_EQ(lines.get("CLAVE").text(), "A");
  EXPECT_EQ(lines.get("RETRIBUCI").number(), 20000);
  rt::Table declarants(s.folder() / "LIQEMPRE.DBF");
  EXPECT_EQ(declarants.get("ESTADO").text(), "+ ");

  const std::string bytes = testing_support::file_bytes(s.root() / "AEAT" / "190" / "1902022.005");
  ASSERT_EQ(bytes.size(), 2u * 502);
  EXPECT_EQ(bytes.substr(0, 17), "11902022B12345674");
  EXPECT_EQ(bytes.substr(135, 40), "000000001" " 000000002050000" "000000000305000");  // sick leave once
  EXPECT_EQ(bytes.substr(502, 51), "21902022B12345674" "12345678Z" "         " "GARCIA LOPEZ ANA");
}

}  // namespace
}  // namespace taxelia::testing
