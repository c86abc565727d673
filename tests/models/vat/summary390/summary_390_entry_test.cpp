// The annual summary's entry on an office folder: accumulating the year's returns and saving
// without revising, the stored figures edited with a quota proposed at its line's rate, and the
// blocks that do not apply cleared.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "models/vat/simplified/simplified_rows.h"
#include "models/vat/summary390/summary_390.h"
#include "models/vat/vat.h"
#include "output/batch_members.h"
#include "output/direct_output.h"
#include "runtime/printer/printer.h"
#include "runtime/system/paths.h"
#include "runtime/form/picture.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"
#include "shell/menus.h"
#include "shell/picker_fixture.h"
#include "support/file_bytes.h"
#include "support/declaration_records.h"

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
  static void vat_return(const char* period, const DeclarationFields& fields) {
    add_declaration(*areas().table(5), period, "303", kDeclarant, fields);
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

// A summary left with its key and no activities (by a save stopped half way) takes them from
// the declarant again at the next accumulation.
TEST_F(SummaryEntryTest, ASummaryLeftWithoutActivitiesTakesThemFromTheDeclarantAgain) {
  declarant({{"IVA", "A"}, {"ACTIV1", "TALLER MECANICO"}, {"ACTIVCLA1", "1"}, {"ACTIVEPI1", "691.2 "}});
  vat_return("221T", {{"BASIVA1", 1000}, {"TIPIVA1", 21}, {"CUOIVA1", 210}});
  {
    rt::Table left(office_.folder() / "LIQ390.DBF");
    ASSERT_TRUE(left.append_record(left.new_record({{"PERIODO", "22  "}, {"MODELO", "390"}, {"EMPRESA", kDeclarant}})));
  }
  keys("+" + accept(16) + "-");
  M390();
  EXPECT_EQ(rt::substr(stored().get("ACTI1").text(), 1, 32), "TALLER MECANICO          3691.2 ");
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
  // First an accumulation of a 5 % line, which lands on the 5 % line with its own quota.
  vat_return("224T", {{"BASIVA1", 1000}, {"TIPIVA1", 5}, {"CUOIVA1", 55}});
  keys("+" + accept(16) + "-");
  M390();
  // Then "-": the stored figures; screen 2 revised: the 0 % line passed, the 4 % base typed gets
  // 4 %, the 5 % base passed with Enter keeps its quota.
  keys("-" " " "+" "||1000||||>>>" " " + accept(14) + "-");
  M390();
  const rt::Table& t = stored();
  EXPECT_DOUBLE_EQ(t.get("ORDBAS1").number(), 1000);
  EXPECT_DOUBLE_EQ(t.get("ORDCUO1").number(), 40);
  EXPECT_DOUBLE_EQ(t.get("ORDBAS5").number(), 1000);
  EXPECT_DOUBLE_EQ(t.get("ORDCUO5").number(), 55);
}

TEST_F(SummaryEntryTest, ASimplifiedOnlyDeclarantHasNoGeneralRegimeAmountsAndKeepsItsSectors) {
  declarant({{"IVA", "D"}});
  open_in_area(6, "LIQ390", "LIQ390");
  add_declaration(*areas().table(6), "22  ", "390", kDeclarant,
                  {{"ORDBAS3", 500}, {"ORDCUO3", 105}, {"CD1_INTER", 40}, {"SIMCUO1", 300}});
  // "-", screens 1, 10, 11, 12 to 15 and two sectors accepted, the third revised, not finished.
  keys("-" + accept(1 + 2 + 4 + 2) + "+" ">" " " "-");
  M390();
  const rt::Table& t = stored();
  EXPECT_DOUBLE_EQ(t.get("ORDBAS3").number(), 0);
  EXPECT_DOUBLE_EQ(t.get("ORDCUO3").number(), 0);
  EXPECT_DOUBLE_EQ(t.get("CD1_INTER").number(), 40);
  EXPECT_DOUBLE_EQ(t.get("SIMCUO1").number(), 300);
}

// Esc at "¿ CORRECTO ?" leaves as "-" does: nothing is saved, not even an accumulation; and the
// 390 asks no electronic code after its last screen (it files none).
TEST_F(SummaryEntryTest, EscAtTheConfirmationLeavesWithoutSavingAndNoElectronicCodeIsAsked) {
  declarant({{"IVA", "GH"}});
  keys("+");
  press(rt::key::kEsc);
  M390();
  EXPECT_FALSE(areas().table(6)->seek(rt::Value("22  390  5")));
  // A complementary summary (an earlier receipt number on screen 1) revised on its last screen
  // goes from there to "¿ CORRECTO ?".
  declarant({{"IVA", "A"}});
  keys("-" "+" "." "||||||||" "1234567890123" ">" " " + accept(14) + "+>");
  backend_.probe([] { EXPECT_NE(row(23).find("CORRECTO"), std::string::npos); });
  keys(" " "-");
  M390();
  EXPECT_EQ(stored().get("NUMEROING").text(), "1234567890123");
}

// On the first screen "." on a description skips the activities left, to the cover data.
TEST_F(SummaryEntryTest, ASkipOnTheFirstActivityGoesToTheCoverData) {
  declarant({{"IVA", "GH"}});
  keys("-" "+" ".");
  backend_.probe([] { EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   [+] Sí"); });
  keys("+>" " " + accept(4) + "-");
  M390();
  EXPECT_EQ(stored().get("TERCEROS").text(), "+");
}

// The foral territories' shares may not pass 100 % together: the common territory keeps the
// rest, never a negative share.
TEST_F(SummaryEntryTest, TerritorialSharesOverAHundredAreRefused) {
  declarant({{"IVA", "GH"}});
  keys("-" " " "+" ">" "10|95|");
  backend_.probe([] {
    EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   ¡ LOS PORCENTAJES DE LOS TERRITORIOS SUMAN MÁS DE 100 ! Corrija el valor");
  });
  keys("5|>>" " " + accept(3) + "-");
  M390();
  const rt::Table& t = stored();
  EXPECT_DOUBLE_EQ(t.get("COEGUI").number(), 5);
  EXPECT_DOUBLE_EQ(t.get("COECOM").number(), 85);
}

// The last 303 of a declarant exempt from the 390 cannot be filed before its 390: refused at
// "P", it is offered again, right after the 390 that follows is finished, and filed from there.
TEST_F(SummaryEntryTest, AnExemptDeclarantsLast303IsOfferedOnceTheSummaryIsFinished) {
  declarant({{"IVA", "AG"}});
  // The 303: a line of 1,000.00 at 21 %, the three screens accepted, finished, "P".
  keys("+" "1000.00" "21|>>>" " " " " " " "+" "P");
  backend_.probe([] {
    EXPECT_EQ(rt::rtrim(cells(23, 1, 78)),
              "   ¡ FALTA EL RESUMEN ANUAL 390 ! Se ofrecerá al acabar el resumen anual");
  });
  keys(" ");
  M303();
  const auto file = office_.root() / "AEAT" / "303" / "303224T.005";
  EXPECT_FALSE(std::filesystem::exists(file));
  // The 390 accumulated, its sixteen screens accepted, finished and left pending; then the 303.
  keys("+" + accept(16) + "+" "-");
  backend_.probe([] { EXPECT_NE(row(3).find(" 1.5.- I.V.A. (303) PERIODO 4T/22 "), std::string::npos); });
  keys("P" " " "+");
  M390();
  const std::string written = testing_support::file_bytes(file);
  EXPECT_TRUE(written.starts_with("<T303020224T0000>")) << written.substr(0, 40);
  EXPECT_NE(written.find("<T30304000>"), std::string::npos);  // the annual pages, from the 390
  rt::Table& returns = *areas().table(5);
  returns.go_top();
  EXPECT_EQ(returns.get("ESTADO").text(), "+ ");
  EXPECT_EQ(stored().get("ESTADO").text(), "- ");
}

// As on the 303, a value that would make a simplified row too large for its packed text is
// refused where it is typed, in the words of the screen, and the corrected row is stored.
TEST_F(SummaryEntryTest, ASimplifiedValueTooLargeForItsRowIsRefusedOnTheScreen) {
  declarant({{"IVA", "D"}});
  const auto refused = [this](const char* what, int activity) {
    backend_.probe([what, activity] {
      EXPECT_EQ(rt::rtrim(cells(23, 1, 78)), "   ¡ " + std::string(what) + " NO CABE EN LA ACTIVIDAD " +
                                                  std::to_string(activity) + " ! Corrija el valor");
    });
  };
  // Screen 10 revised: activity 1 with a module quota of 200,500.00 and the index 9.99.
  keys("-" " " "+" "6919" "|200500|>" "|9.99");
  refused("LA CUOTA", 1);
  keys("1|>" "||" " ");  // the index corrected; activities 2 and 3 left empty; accepted
  // Screen 11 revised: activity 4 with an income of 1,000,000.00 and the index 9.999.
  keys("+" "12" "1000000|9.999");
  refused("LA CUOTA DEVENGADA", 4);
  keys("0.999|" ">>>>>>" " " + accept(4 + 3) + "-");
  M390();
  const rt::Table& t = stored();
  const SimplifiedRow module = unpack_simplified_row(1, t.get("SIM1").text(), 0, 0);
  EXPECT_DOUBLE_EQ(module.index, 1);
  EXPECT_DOUBLE_EQ(module.imp(10), 200500);
  const SimplifiedRow income = unpack_simplified_row(4, t.get("SIM4").text(), 0, 0);
  EXPECT_DOUBLE_EQ(income.imp(8), 999000);
}

}  // namespace
}  // namespace taxelia::testing
