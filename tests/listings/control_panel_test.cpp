// The control panel: the boxes of the returns each declarant files, the forecast of forms, the
// order by name built without any shared file, and the printer's pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "listing_fixture.h"
#include "listings/listing_output.h"
#include "listings/listings.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

// Each case pairs obligation letters and a year's-end flag with the boxes returns_due must give,
// in order and with repeats. For example, withholding letters "ABCD" give 111, 111, 115, 115.
// Letters "AC" at the year's end give 111 and 115, then 190 and 180 after them. "D" alone gives
// only 115 and 180. So the annual 190 follows from A or B, and 180 from C or D.
TEST(ReturnsDue, EachLetterGivesItsBoxInThePanelsOrder) {
  const struct {
    const char* name;
    ObligationLetters letters;
    bool year_end;
    std::vector<std::string_view> boxes;
  } cases[] = {
      {"quarterly and monthly withholdings", {.retencion = "ABCD"}, false, {"111", "111", "115", "115"}},
      {"withholdings at the year's end", {.retencion = "AC"}, true, {"111", "115", "190", "180"}},
      {"monthly rents only at the year's end", {.retencion = "D"}, true, {"115", "180"}},
      {"capital income has no box", {.retencion = "EF"}, true, {}},
      {"instalments", {.fracciona = "AB"}, true, {"130", "131"}},
      {"one VAT return per variant letter", {.iva = "AC"}, false, {"303", "303"}},
      {"monthly and quarterly VAT letters", {.iva = "BD"}, false, {"303", "303"}},
      {"VAT at the year's end", {.iva = "A"}, true, {"303", "390"}},
      {"VAT marks alone at the year's end", {.iva = "FG"}, true, {"390"}},
      {"VAT marks alone during the year", {.iva = "FG"}, false, {}},
      {"company tax", {.sociedad = "A"}, false, {"202"}},
      {"everything in the year's last quarter",
       {.retencion = "B", .fracciona = "A", .iva = "B", .sociedad = "A"},
       true,
       {"111", "190", "130", "303", "390", "202"}},
      {"nothing", {}, true, {}},
  };
  // The case's name is streamed after the comparison so that a failure says which row broke.
  for (const auto& c : cases) EXPECT_EQ(returns_due(c.letters, c.year_end), c.boxes) << c.name;
}

// The panel tests share three declarants. PEREZ has withholdings and VAT, ALONSO has instalments
// and company tax, and MARTIN has no letters at all, so his row has no boxes.
class ControlPanelTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    // Month 12 with quarter 4T puts the listing at the year's end, so PEREZ also gets the annual
    // 190, 180 and 390. The 3P value shows up in the heading as "SOCIEDADES : 3P / 22".
    vars().set("MMEMMES", "12");
    vars().set("MMEMTRIM", "4T");
    vars().set("MMEMSOCI", "3P");
    add_declarant_with(1, "PEREZ", {.retencion = "AC", .iva = "A"});
    add_declarant_with(2, "ALONSO", {.fracciona = "B", .sociedad = "A"});
    add_declarant_with(3, "MARTIN", {});
  }

  // The control panel for declarants from..to, in the order given ("+" by name, "-" by number).
  void list(const char* order, const char* from = nullptr, const char* to = nullptr) {
    // Keys are queued before ENTRALIS runs. Their order must therefore follow the dialog's
    // prompts: lower limit, upper limit, order, confirmation.
    vars().set("MOPCION", "5");
    // With no limit typed, Enter accepts whatever the field holds, which lets these tests take the
    // whole range.
    if (from != nullptr) type(from);
    press(kEnter);
    if (to != nullptr) type(to);
    press(kEnter);
    type(order);
    press(kEnter);  // "¿ CORRECTO ?" answered blank
    ENTRALIS();
  }

  // The expected row is the number passed to at with 6, three spaces, the name padded to 35, one
  // space, then the boxes. With no boxes, MARTIN's row ends in that space.
  static std::string panel_line(const char* number, const char* name, const std::string& boxes) {
    return at(6, number) + "   " + rt::padr(name, 35) + " " + boxes;
  }
};

// PEREZ gets six empty boxes: 111 and 115 for withholdings A and C, the annual 190 and 180, and
// 303 and 390 for VAT A. ALONSO's instalment B gives 131 and his company tax gives 202. The
// forecast counts each box once per declarant, so every count here is 1. It lists boxes in its own
// order, which differs from the rows.
TEST_F(ControlPanelTest, EveryDeclarantHasABoxPerReturnAndTheFormsAreForecast) {
  list("-");
  const std::vector<std::string> expected = {
      "",
      "     Fecha : 15-03-22",
      "",
      at(13, " 3.5.- LISTADO DE CUADRO DE CONTROL "),
      "",
      at(13, "MES : 12; TRIMESTRE : 4T; SOCIEDADES : 3P / 22"),
      "",
      at(10, "NUMERO  NOMBRE "),
      at(4, std::string(126, '-')),
      panel_line("  1", "PEREZ",
                 "[111:       ] [115:       ] [190:       ] [180:       ] [303:       ] [390:       ] "),
      panel_line("  2", "ALONSO", "[131:       ] [202:       ] "),
      panel_line("  3", "MARTIN", ""),
      "",
      at(12, "Previsión de Impresos  [111:  1] [115:  1] [131:  1] [303:  1] [202:  1] [180:  1] [190:  1] "
             "[390:  1] "),
  };
  EXPECT_EQ(lines_of("LISCONTR.TXT"), expected);
  // Only the control panel file is shown after the listing.
  EXPECT_EQ(viewed(), "LISCONTR.TXT\n");
  // Area 2 must be selected again once the listing ends.
  EXPECT_EQ(areas().selected(), 2);
}

// December in the first quarter and October in the fourth quarter both count as the year's end,
// while March and November do not. So either the month or the quarter is enough.
TEST_F(ControlPanelTest, TheYearEndReturnsComeInDecemberOrInTheFourthQuarter) {
  const struct {
    const char* month;
    const char* quarter;
    bool annual;
  } cases[] = {{"03", "1T", false}, {"12", "1T", true}, {"10", "4T", true}, {"11", "3T", false}};
  for (const auto& c : cases) {
    vars().set("MMEMMES", c.month);
    vars().set("MMEMTRIM", c.quarter);
    // Listing up to number 1 leaves only PEREZ. That gives twelve lines: nine of heading, his row
    // at index 9, a blank line, and the forecast at index 11.
    list("-", nullptr, "1");
    const std::vector<std::string> lines = lines_of("LISCONTR.TXT");
    ASSERT_EQ(lines.size(), 12u) << c.month;
    // Withholdings A and C bring 190 and 180, and VAT A brings 390, only in the annual cases. The
    // forecast counts 190 only then.
    EXPECT_EQ(lines[9].find("[190:       ] [180:       ]") != std::string::npos, c.annual) << c.month;
    EXPECT_EQ(lines[9].find("[390:") != std::string::npos, c.annual) << c.month;
    EXPECT_EQ(lines[11].find("[190:  1]") != std::string::npos, c.annual) << c.month;
  }
}

TEST_F(ControlPanelTest, TheOrderByNameLeavesNoFileBehindAndTheNumberOrderActive) {
  // The folder's entries are recorded first, so the test can check later that the order by name
  // wrote nothing but the listing.
  std::set<std::filesystem::path> before;
  for (const auto& entry : std::filesystem::directory_iterator(office_.folder())) before.insert(entry.path());
  list("+");
  const std::vector<std::string> lines = lines_of("LISCONTR.TXT");
  ASSERT_EQ(lines.size(), 14u);
  // Only the first 20 characters are compared, which leaves out the boxes. The rows come in name
  // order ALONSO, MARTIN, PEREZ, although their numbers are 2, 3, 1.
  EXPECT_EQ(lines[9].substr(0, 20), panel_line("  2", "ALONSO", "").substr(0, 20));
  EXPECT_EQ(lines[10].substr(0, 20), panel_line("  3", "MARTIN", "").substr(0, 20));
  EXPECT_EQ(lines[11].substr(0, 20), panel_line("  1", "PEREZ", "").substr(0, 20));

  std::set<std::filesystem::path> after;
  for (const auto& entry : std::filesystem::directory_iterator(office_.folder())) after.insert(entry.path());
  // Adding the listing's path to the earlier set makes LISCONTR.TXT the only entry allowed to be
  // new.
  before.insert(office_.folder() / "LISCONTR.TXT");
  EXPECT_EQ(after, before);
  rt::Table& declarants = table("EMPRESAS");
  // Afterwards EMPRESAS is back on order 1, and its top record is number 1.
  EXPECT_EQ(declarants.order(), 1u);
  declarants.go_top();
  EXPECT_EQ(declarants.get("NUMERO").number(), 1);
}

// No declarant is numbered from 4 to 9, so the message shows on row 23 and waits for the last
// Enter. No listing file is created.
TEST_F(ControlPanelTest, NoDeclarantInTheRangeIsSaid) {
  vars().set("MOPCION", "5");
  type("4");
  press(kEnter);
  type("9");
  press(kEnter);
  type("-");
  press(kEnter);
  press(kEnter);  // the key the message waits for
  ENTRALIS();
  EXPECT_NE(row(23).find("¡ NO HAY EMPRESAS ENTRE LOS LIMITES ! "), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(office_.folder() / "LISCONTR.TXT"));
  EXPECT_EQ(areas().selected(), 2);
}

// Both limits are accepted, and Esc at the order prompt ends the dialog with no file.
TEST_F(ControlPanelTest, EscAtTheOrderEndsTheDialog) {
  vars().set("MOPCION", "5");
  press(kEnter);
  press(kEnter);
  press(rt::key::kEsc);
  ENTRALIS();
  EXPECT_FALSE(std::filesystem::exists(office_.folder() / "LISCONTR.TXT"));
  EXPECT_EQ(areas().selected(), 2);
}

// On a raw printer every page has its heading, condensed print stays on for the page, and
// the next page starts after condensed print is switched off and a form feed.
TEST_F(ControlPanelTest, ThePrinterGetsEveryPageWithItsHeading) {
  // In raw mode the printer receives the control codes. MMEMIMPWIN "-" sends the listing to the
  // printer and not to a file.
  rt::printer().set_raw(true);
  vars().set("MMEMIMPWIN", "-");
  vars().set("MLONG", 21);  // 9 lines a page: the heading's 8 and one declarant
  list("-", "2", "3");
  // The heading repeats on each page, and the pages differ only in the number after "Página :".
  const auto heading = [](const char* page) {
    return "\r\n" + rt::cp("     Fecha : 15-03-22") + std::string(39, ' ') + rt::cp("Página : ") + page + "\r\n\r\n" +
           at(13, "\x0F\x0E 3.5.- LISTADO DE CUADRO DE CONTROL \x12\x14") + "\r\n\r\n" +
           at(13, "\x0F\x0EMES : 12; TRIMESTRE : 4T; SOCIEDADES : 3P / 22\x14") + "\r\n\r\n" +
           at(10, "NUMERO  NOMBRE ") + "\r\n" + at(4, std::string(126, '-'));
  };
  // The stream opens with ESC C followed by a byte equal to MLONG, 21 here. Declarants 2 and 3
  // then take one page each, and the forecast for ALONSO's 131 and 202 follows MARTIN's row on
  // page 2.
  const std::string expected = "\x1B" "C\x15\r" + heading(" 1") + "\r\n" +
                               panel_line("  2", "ALONSO", "[131:       ] [202:       ] ") + "\x12\f\r" +
                               heading(" 2") + "\r\n" + panel_line("  3", "MARTIN", "") + "\r\n\r\n" +
                               at(12, rt::cp("Previsión de Impresos  [131:  1] [202:  1] ")) + "\f\r";
  EXPECT_EQ(printed(), expected);
}

TEST_F(ControlPanelTest, TheForecastGoesOnOnANewLineBeyondColumn120) {
  // Thirteen counts of 2 put every box in the forecast. Each box takes ten characters, so nine fit
  // after the label on the first line. The other four go on a second line, passed to at with 35,
  // the column where the first box began.
  vars().declare("A_PREVI", rt::List(13, rt::Value(2)));
  ASSERT_TRUE(open_listing("FORECAST.TXT"));
  print_forecast();
  ASSERT_TRUE(rt::printer().close_file());
  EXPECT_EQ(lines_of("FORECAST.TXT"),
            (std::vector<std::string>{"", "",
                                      at(12, "Previsión de Impresos  [111:  2] [115:  2] [123:  2] [130:  2] "
                                             "[131:  2] [132:  2] [303:  2] [202:  2] [180:  2] "),
                                      at(35, "[190:  2] [390:  2] [347:  2] [349:  2] ")}));
}

}  // namespace
}  // namespace taxelia::testing
