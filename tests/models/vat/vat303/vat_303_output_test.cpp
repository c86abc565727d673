// From entry to filed file: a 303 entered from the declaration menu, finished and prepared at
// once, then written again by the internet batch byte for byte; and a declarant exempt from the
// 390 whose annual summary is missing gets no file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "declarants/declaration_menu.h"
#include "runtime/system/paths.h"
#include "shell/menus.h"
#include "shell/table_set.h"
#include "support/direct_output_fixture.h"
#include "support/file_bytes.h"
#include "support/record_fields.h"
#include "support/declaration_records.h"

namespace taxelia::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::file_bytes;
using testing_support::record_fields::amount;

constexpr int kVatArea = 5;  // LIQIVA's work area

class Vat303OutputTest : public DirectOutputFixture {
 protected:
  // The declarant's VAT letters, in its record and in the working copy.
  static void letters(const char* iva) {
    vars().set("MIVA", iva);
    declarant({{"NIF", "B12345674"}, {"IVA", iva}});
  }
};

TEST_F(Vat303OutputTest, AQuarterlyReturnIsEnteredFiledAtOnceAndTheBatchWritesTheSameFile) {
  letters("A");
  keys("5");
  keys("+1000|21|" "|||||||" ">>");  // 21 % of 1,000.00 on the first line
  backend_.probe([] { EXPECT_EQ(cells(7, 49, 12), "      210.00"); });
  keys("|||");    // the accrued, deductible and result screens accepted
  keys("+P");     // finished, presented at once
  backend_.probe([] {
    EXPECT_EQ(cells(13, 10, 52), "Si se trata de empresarios no sociedades anónimas ni");
    EXPECT_EQ(cells(17, 10, 55), "la opción \"Sin certificado\", \"Borrador del modelo 303\".");
  });
  keys("|+");  // prepared, marked printed
  keys("-");
  LIQENTRA();

  const fs::path file = agency_file("303", "221T");
  const std::string bytes = file_bytes(file);
  const std::string open = "<T303020221T0000>";
  ASSERT_EQ(bytes.size(), open.size() + 311 + 1464 + 1200 + open.size() + 1);
  EXPECT_TRUE(bytes.starts_with(open + "<AUX>"));
  EXPECT_TRUE(bytes.ends_with("</T303020221T0000>"));
  const std::string pages = bytes.substr(open.size() + 311);
  EXPECT_EQ(pages.substr(0, 22), "<T30301000> IB12345674");
  EXPECT_EQ(pages.substr(129, 39), amount("100000") + "02100" + amount("21000"));
  EXPECT_EQ(pages.substr(1464 + 322, 17), amount("21000"));  // T
  rt::Table& declarations = table("IVA");
  declarations.go_top();
  EXPECT_EQ(declarations.get("ESTADO").text(), "+ ");

  fs::remove(file);
  ASSERT_TRUE(batch_member("303", "221T", kVatArea));
  EXPECT_EQ(file_bytes(file), bytes);
}

TEST_F(Vat303OutputTest, WithoutTheAnnualSummaryAnExemptDeclarantsLastReturnIsNotWritten) {
  letters("AG");
  rt::Table& declarations = table("IVA");
  add_declaration(declarations, "224T", "303", kDeclarant, {{"CUOIVA1", 100}, {"ESTADO", "- "}});
  vars().set("MPERIODO", "224T");
  vars().set("MMODELO", "303");
  areas().select(kVatArea);
  // Refused before "¿ PREPARAR ?", saying when it will be offered again.
  backend_.probe([] {
    EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   ¡ FALTA EL RESUMEN ANUAL 390 ! Se ofrecerá al acabar el resumen anual");
  });
  keys("|");
  IMPDIREC();
  declarations.go_top();
  EXPECT_EQ(declarations.get("ESTADO").text(), "- ");
  EXPECT_FALSE(fs::exists(agency_file("303", "224T")));
  keys("|");  // the batch's notice
  EXPECT_FALSE(batch_member("303", "224T", kVatArea));
  EXPECT_FALSE(fs::exists(agency_file("303", "224T")));

  // Once the 390 is there, the print menu's batch writes the return with its page 4.
  {
    rt::Table summaries(rt::dos_path("LIQ390.DBF"));
    ASSERT_TRUE(summaries.append_blank());
    summaries.put("PERIODO", "22  ");
    summaries.put("MODELO", "390");
    summaries.put("EMPRESA", kDeclarant);
    summaries.put("OPEGEN", 1000);
    summaries.unlock();
  }
  declarations.go_top();
  ASSERT_TRUE(batch_member("303", "224T", kVatArea));
  const std::string bytes = file_bytes(agency_file("303", "224T"));
  ASSERT_EQ(bytes.size(), 17 + 311 + 1464 + 1200 + 998 + 18u);
  EXPECT_EQ(bytes.substr(17 + 311 + 1464 + 1200, 11), "<T30304000>");
  EXPECT_EQ(bytes.substr(17 + 311 + 1464 + 1200 + 80, 17), amount("100000"));

  // A batch chosen in the print menu has the 390s open in area 6 and seeks the summary there.
  fs::remove(agency_file("303", "224T"));
  ASSERT_TRUE(open_in_area(6, "LIQ390", "LIQ390").empty());
  declarations.go_top();
  ASSERT_TRUE(batch_member("303", "224T", kVatArea));
  EXPECT_EQ(file_bytes(agency_file("303", "224T")), bytes);
}

}  // namespace
}  // namespace taxelia::testing
