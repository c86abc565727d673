// The annual summary's entry on an office folder: accumulating the year's returns and saving
// without revising, the stored figures edited with a quota proposed at its line's rate, and the
// blocks that do not apply cleared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "models/vat/summary_390.h"
#include "output/batch_members.h"
#include "output/direct_output.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "runtime/form/picture.h"
#include "runtime/text/strings.h"
#include "shell/menus.h"
#include "shell/picker_fixture.h"
#include "support/file_bytes.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;
using Fields = std::vector<std::pair<const char*, rt::Value>>;

class SummaryEntryTest : public PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMDOS", "+");
    vars().set("MMEMTRIM", "4T");
    vars().set("MMEMMES", "12");
    connect_routine("IMPDIREC", IMPDIREC);  // the finishing question's direct output
    rt::printer().set_resolver([](std::string_view name) { return rt::dos_path(name); });
  }
  void TearDown() override {
    rt::printer().set_resolver([](std::string_view name) { return std::filesystem::path(name); });
    F_CIERRA();
    PickerTest::TearDown();
  }
  static void declarant(const Fields& fields) {
    rt::Table& t = table("EMPRESAS");
    t.seek(rt::Value(kDeclarant));
    ASSERT_TRUE(t.lock_record());
    for (const auto& [field, value] : fields) t.put(field, value);
    t.unlock();
    vars().set("MIVA", t.get("IVA").text());
  }
  static void vat_return(const char* period, const Fields& fields) {
    rt::Table& t = *areas().table(5);
    ASSERT_TRUE(t.append_blank());
    t.put("PERIODO", period);
    t.put("MODELO", "303");
    t.put("EMPRESA", kDeclarant);
    for (const auto& [field, value] : fields) t.put(field, value);
    t.unlock();
  }
  // The stored 390 of the declarant (LIQ390 still open in area 6).
  static const rt::Table& stored() {
    rt::Table& t = *areas().table(6);
    EXPECT_TRUE(t.seek(rt::Value("22  390  5"))) << "no 390 stored";
    return t;
  }
  // " " accepts a screen at "¿ CORRECTO ?"; n screens in turn.
  static std::string accept(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
};

TEST_F(SummaryEntryTest, AccumulatingSavesTheYearWithoutRevisingAndTakesTheDeclarantsActivities) {
  declarant({{"IVA", "A"}, {"ACTIV1", "TALLER MECANICO"}, {"ACTIVCLA1", "1"}, {"ACTIVEPI1", "691.2 "}});
  vat_return("221T", {{"BASIVA1", 1000}, {"TIPIVA1", 21}, {"CUOIVA1", 210}});
  vat_return("224T", {{"BASDEDINT", 2000}, {"CUODEDINT", 420}});
  // "+", screens 1 to 9 and 12 to 18 accepted, then not finished.
  keys("+" + accept(16) + "-");
  M390();
  const rt::Table& t = stored();
  EXPECT_EQ(rt::substr(t.get("ACTI1").text(), 1, 32), "TALLER MECANICO          3691.2 ");  // business: type 3
  EXPECT_DOUBLE_EQ(t.get("ORDBAS3").number(), 1000);
  EXPECT_DOUBLE_EQ(t.get("DEDINTER").number(), 420);
  EXPECT_DOUBLE_EQ(t.get("INGTRIM").number(), 210);
  EXPECT_DOUBLE_EQ(t.get("FINCOMP").number(), 420);
  EXPECT_DOUBLE_EQ(t.get("COECOM").number(), 100);
  EXPECT_DOUBLE_EQ(t.get("RESULTCOM").number(), -210);
  EXPECT_TRUE(rt::is_blank(t.get("SIM1").text()));  // no simplified regime: the rows stored blank
}

TEST_F(SummaryEntryTest, FinishedWithPTheYearsFileIsWrittenAtOnceAndTheInternetBatchWritesTheSame) {
  declarant({{"IVA", "GH"}});  // exempt: the first screen and the four result screens
  const auto file = office_.root() / "AEAT" / "390" / "3902022.005";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file.parent_path() / "3902022.PDF") << "an earlier copy";
  keys("+" + accept(5) + "+" "P");
  backend_.probe([] {
    EXPECT_NE(row(3).find(" 1.x.I.- PREPARACION INTERNET FICHERO: MODELO 390 "), std::string::npos);
    EXPECT_EQ(cells(7, 10, 21), "\\Aeat\\390\\3902022.005");
  });
  keys(" " "+");
  M390();
  const std::string written = testing_support::file_bytes(file);
  EXPECT_TRUE(written.starts_with("<T390020220A0000><AUX>")) << written.substr(0, 40);
  EXPECT_TRUE(written.ends_with("</T39006000></T390020220A0000>"));
  EXPECT_EQ(written.size(), 17 + 311 + 1187 + 828 + 18u);  // pages 1 and 6 only
  EXPECT_FALSE(std::filesystem::exists(file.parent_path() / "3902022.PDF"));
  EXPECT_EQ(stored().get("ESTADO").text(), "+ ");

  // The internet batch's member writes the same file, named for the year.
  std::filesystem::remove(file);
  vars().set("MPERIODO", "22  ");
  vars().set("MAREA", 6);
  vars().set("MINTERNET", "+");
  vars().set("MCANTIDEC", -1);
  ASSERT_EQ(F_PAPEL("390"), BatchMember::Written);
  EXPECT_EQ(testing_support::file_bytes(file), written);
}

TEST_F(SummaryEntryTest, EditingTheStoredFiguresProposesQuotasAtTheLinesRateOnlyForABaseThatChanged) {
  declarant({{"IVA", "A"}});
  // First an accumulation of a 5 % line, which lands on the 10 % line with its own quota.
  vat_return("224T", {{"BASIVA1", 1000}, {"TIPIVA1", 5}, {"CUOIVA1", 50}});
  keys("+" + accept(16) + "-");
  M390();
  // Then "-": the stored figures; screen 2 revised: the 10 % base passed with Enter keeps its
  // quota, the 4 % base typed gets 4 %.
  keys("-" " " "+" "1000||||>>>" " " + accept(14) + "-");
  M390();
  const rt::Table& t = stored();
  EXPECT_DOUBLE_EQ(t.get("ORDBAS1").number(), 1000);
  EXPECT_DOUBLE_EQ(t.get("ORDCUO1").number(), 40);
  EXPECT_DOUBLE_EQ(t.get("ORDBAS2").number(), 1000);
  EXPECT_DOUBLE_EQ(t.get("ORDCUO2").number(), 50);
}

TEST_F(SummaryEntryTest, ASimplifiedOnlyDeclarantHasNoGeneralRegimeAmountsAndKeepsItsSectors) {
  declarant({{"IVA", "D"}});
  open_in_area(6, "LIQ390", "LIQ390");
  rt::Table& summary = *areas().table(6);
  ASSERT_TRUE(summary.append_blank());
  for (const auto& [field, value] : Fields{{"PERIODO", "22  "}, {"MODELO", "390"}, {"EMPRESA", kDeclarant},
                                           {"ORDBAS3", 500}, {"ORDCUO3", 105}, {"CD1_INTER", 40}, {"SIMCUO1", 300}})
    summary.put(field, value);
  summary.unlock();
  // "-", screens 1, 10, 11, 12 to 15 and two sectors accepted, the third revised, not finished.
  keys("-" + accept(1 + 2 + 4 + 2) + "+" ">" " " "-");
  M390();
  const rt::Table& t = stored();
  EXPECT_DOUBLE_EQ(t.get("ORDBAS3").number(), 0);
  EXPECT_DOUBLE_EQ(t.get("ORDCUO3").number(), 0);
  EXPECT_DOUBLE_EQ(t.get("CD1_INTER").number(), 40);
  EXPECT_DOUBLE_EQ(t.get("SIMCUO1").number(), 300);
}

}  // namespace
}  // namespace taxelia::testing
