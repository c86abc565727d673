// The listings of declarations by state: what each selects, the file line by line, the printer
// pages, and every way out of the dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "listing_fixture.h"
#include "listings/listings.h"
#include "runtime/printer/printer.h"
#include "runtime/keys/keys.h"
#include "runtime/text/strings.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;
using rt::key::kEsc;

// Quarter 221T of model 303 holds one declaration in each state. Three others must be skipped by a
// 1T listing of 303: a monthly one, one from another quarter and one of another model.
class DeclarationListingTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    add_declarant_with(1, "ALFA", {.iva = "A"});
    add_declarant_with(2, "BETA", {.iva = "A"});
    add_declarant_with(7, "GAMMA", {.iva = "A"});
    // The states written here are listed as "- " PTE.IMPR., "  " INACABADA and "+ " IMPRESA.
    add_declaration("IVA", "221T", "303", 7, "- ");
    add_declaration("IVA", "221T", "303", 1, "  ");
    add_declaration("IVA", "221T", "303", 2, "+ ");
    add_declaration("IVA", "2201", "303", 2, "+ ");  // a monthly 303 of the same quarter
    add_declaration("IVA", "222T", "303", 1, "+ ");  // another quarter
    add_declaration("IVA", "221T", "349", 1, "+ ");  // another model
  }

  // Listing MOPCION of a model for the declarants from..to, accepted at once.
  void list(const char* option, const char* model, const char* from = nullptr, const char* to = nullptr) {
    // Here the model is typed before the limits. The option picks the state: 1 unfinished, 2
    // pending print, 3 printed, and 4 all of them with a state column.
    vars().set("MOPCION", option);
    type(model);
    if (from != nullptr) type(from);
    press(kEnter);
    if (to != nullptr) type(to);
    press(kEnter);
    press(kEnter);  // "¿ CORRECTO ?" answered blank
    ENTRALIS();
  }

  // Options 1 to 3 print no state, so their rows end in the three spaces before it.
  static std::string detail(const char* number, const char* name, const char* state = "") {
    return at(15, number) + "   " + rt::padr(name, 35) + "   " + state;
  }
};

// BETA's monthly 303 and ALFA's second-quarter and 349 declarations are left out, so the count is
// 3. The rows come in number order and not in the order the declarations were added.
TEST_F(DeclarationListingTest, EveryStateOfTheQuarterIsListedInTheFileWithItsWord) {
  list("4", "303");
  const std::vector<std::string> expected = {
      "",
      "     Fecha : 15-03-22",
      "",
      at(13, " 3.4.- LISTADO TOTAL DE DECLARANTES "),
      "",
      at(13, "MODELO : 303  PERIODO : 1T/22"),
      "",
      at(13, "NUMERO  NOMBRE ") + std::string(31, ' ') + "ESTADO",
      at(13, std::string(56, '-')),
      detail("  1", "ALFA", "INACABADA"),
      detail("  2", "BETA", "IMPRESA  "),
      detail("  7", "GAMMA", "PTE.IMPR."),
      at(23, "  3") + "     DECLARACIONES LISTADAS",
  };
  EXPECT_EQ(lines_of("LISMODEL.TXT"), expected);
  EXPECT_EQ(viewed(), "LISMODEL.TXT\n");
  EXPECT_EQ(areas().selected(), 2);
}

// Each state option takes just its own declaration. The limits 2 to 6 drop numbers 1 and 7, and 1
// to 1 keeps only ALFA. Every file has nine heading lines, the details and the count. The dash
// rule is 56 wide with the state column and 43 without it.
TEST_F(DeclarationListingTest, EachStateListingTakesOnlyItsStateWithinTheRange) {
  const struct {
    const char* option;
    const char* from;
    const char* to;
    std::vector<std::string> details;
  } cases[] = {
      {"1", nullptr, nullptr, {detail("  1", "ALFA")}},
      {"2", nullptr, nullptr, {detail("  7", "GAMMA")}},
      {"3", nullptr, nullptr, {detail("  2", "BETA")}},
      {"4", "2", "6", {detail("  2", "BETA", "IMPRESA  ")}},
      {"4", "1", "1", {detail("  1", "ALFA", "INACABADA")}},
  };
  for (const auto& c : cases) {
    list(c.option, "303", c.from, c.to);
    const std::vector<std::string> lines = lines_of("LISMODEL.TXT");
    ASSERT_EQ(lines.size(), 10 + c.details.size()) << c.option;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 9, lines.end() - 1), c.details) << c.option;
    EXPECT_EQ(lines.back(), at(23, "  1") + "     DECLARACIONES LISTADAS") << c.option;
    EXPECT_EQ(lines[8], at(13, std::string(std::string(c.option) == "4" ? 56 : 43, '-'))) << c.option;
  }
}

TEST_F(DeclarationListingTest, Model190TakesItsStateFromTheDeclarantsWithWithholdings) {
  vars().set("MMEMMES", "12");
  vars().set("MMEMTRIM", "4T");
  // For model 190 the state is the one passed here for the declarant.
  add_declarant_with(3, "DELTA", {.retencion = "A"}, "- ");
  add_declarant_with(4, "EPSILON", {.retencion = "C"}, "+ ");
  add_declarant_with(5, "ZETA", {.retencion = "B"}, "- ");
  add_declarant_with(6, "ETA", {}, "- ");  // no withholdings: no 190
  // Up to number 4, DELTA is the only pending declarant with withholdings. EPSILON is printed, and
  // the three VAT declarants have no withholdings.
  list("2", "190", nullptr, "4");
  const std::vector<std::string> lines = lines_of("LISMODEL.TXT");
  ASSERT_EQ(lines.size(), 11u);
  // The 190 heading shows no quarter before "/22".
  EXPECT_EQ(lines[5], at(13, "MODELO : 190  PERIODO :   /22"));
  EXPECT_EQ(lines[9], detail("  3", "DELTA"));
  EXPECT_EQ(areas().alias(4), "FRACC");  // the payee tables the model borrowed are given back
  EXPECT_EQ(areas().alias(6), "SOCIE");
}

// Model 390 in December has no declarations, so the third case ends on the message. Each way out
// must put SOCIE back in area 6, select area 2, leave its message on row 23 and ring the bell.
TEST_F(DeclarationListingTest, EveryWayOutRestoresTheTableSet) {
  vars().set("MMEMMES", "12");
  vars().set("MMEMTRIM", "4T");
  const struct {
    const char* name;
    std::vector<int> keys;  // after the model
    const char* message;    // left on the message row
  } cases[] = {
      {"Esc at the range", {kEsc}, "Límites de la Impresión"},
      {"\"-\" at the confirmation", {kEnter, kEnter, '-'}, ""},
      // the fourth key is the one the message waits for
      {"nothing to list", {kEnter, kEnter, kEnter, kEnter}, "¡ NO HAY DECLARACIONES IMPRESAS ! "},
  };
  for (const auto& c : cases) {
    vars().set("MOPCION", "3");
    type("390");
    for (const int key : c.keys) press(key);
    // The bells are counted before ENTRALIS because the queued keys are only read during it.
    const int bells = backend_.bells();
    ENTRALIS();
    EXPECT_EQ(areas().alias(6), "SOCIE") << c.name;
    EXPECT_EQ(areas().selected(), 2) << c.name;
    EXPECT_NE(row(23).find(c.message), std::string::npos) << c.name << ": " << row(23);
    EXPECT_GT(backend_.bells(), bells) << c.name;
  }
  vars().set("MOPCION", "3");
  // A "-" in place of a model ends the dialog at once, with no file.
  type("-");  // no model
  ENTRALIS();
  EXPECT_EQ(areas().selected(), 2);
  EXPECT_FALSE(std::filesystem::exists(office_.folder() / "LISMODEL.TXT"));
}

// The limits 7 and 2 are reversed, so the dialog says so and asks for both again. Each limit shows
// its declarant's name beside it.
TEST_F(DeclarationListingTest, ReversedLimitsAreAskedAgainAndEachLimitShowsItsDeclarant) {
  vars().set("MOPCION", "4");
  type("303");
  type("7");
  press(kEnter);
  type("2");
  press(kEnter);
  backend_.probe([] {
    EXPECT_EQ(cells(10, 2, 26), "Desde la Empresa Número : ");
    EXPECT_EQ(cells(11, 2, 26), "Hasta \"    \"       \"    : ");
    EXPECT_EQ(cells(10, 29, 3), "  7");
    EXPECT_EQ(cells(10, 33, 5), "GAMMA");
    EXPECT_EQ(cells(11, 33, 4), "BETA");
    EXPECT_EQ(cells(12, 2, 22), "¡ LIMITES NO VALIDOS !");
  });
  type("1");
  press(kEnter);
  type("5");
  press(kEnter);
  backend_.probe([] {
    // No declarant has number 5, so "LIMITE SUPERIOR" stands in place of a name. The error row is
    // cleared.
    EXPECT_EQ(cells(11, 33, 30), "LIMITE SUPERIOR" + std::string(15, ' '));
    EXPECT_EQ(cells(12, 2, 22), std::string(22, ' '));
  });
  press(kEnter);
  ENTRALIS();
  const std::vector<std::string> lines = lines_of("LISMODEL.TXT");
  ASSERT_EQ(lines.size(), 12u);
  // Only ALFA and BETA are unfinished or printed, and 7 is outside the range. Option 4 lists both.
  EXPECT_EQ(lines[9], detail("  1", "ALFA", "INACABADA"));
  EXPECT_EQ(lines[10], detail("  2", "BETA", "IMPRESA  "));
}

// What a raw printer gets: the page length, then every page with its heading between the
// control codes of double-width condensed print, a blank line after the heading, one line per
// declaration, and a form feed between pages and at the end.
TEST_F(DeclarationListingTest, ThePrinterGetsEveryPageWithItsHeading) {
  rt::printer().set_raw(true);
  vars().set("MMEMIMPWIN", "-");
  // The printed stream collects both runs. The first lists ALFA on one page, and the second also
  // lists declaration 9, whose declarant does not exist and so has an empty name, on a second
  // page.
  vars().set("MLONG", 19);  // 7 lines a page: the heading's 6 and one listed line
  list("1", "303", nullptr, nullptr);
  add_declaration("IVA", "221T", "303", 9, "  ");
  list("1", "303", nullptr, nullptr);
  const std::string heading = rt::cp("     Fecha : 15-03-22") + std::string(39, ' ') + rt::cp("Página : ");
  const std::string rest =
      "\r\n\r\n" + at(13, "\x0F\x0E 3.1.- LISTADO DE DECLARACIONES INACABADAS \x12\x14") + "\r\n\r\n" +
      at(13, "\x0F\x0EMODELO : 303  PERIODO : 1T/22\x12\x14") + "\r\n\r\n" + at(13, "NUMERO  NOMBRE ") +
      "\r\n" + at(13, std::string(43, '-')) + "\n\r";
  // The byte after ESC C is 19, the same as MLONG. The count follows the last row on its page, and
  // a form feed ends each page.
  const std::string first = "\x1B" "C\x13\r\r\n" + heading + " 1" + rest + "\r\n" + detail("  1", "ALFA");
  const std::string count = "\r\n" + at(23, "  1") + "     DECLARACIONES LISTADAS\f\r";
  const std::string second_run = "\x1B" "C\x13\r\r\n" + heading + " 1" + rest + "\r\n" + detail("  1", "ALFA") +
                                 "\f\r\r\n" + heading + " 2" + rest + "\r\n" + detail("  9", "") +
                                 "\r\n" + at(23, "  2") + "     DECLARACIONES LISTADAS\f\r";
  EXPECT_EQ(printed(), first + count + second_run);
  // Printing does not create the listing file.
  EXPECT_FALSE(std::filesystem::exists(office_.folder() / "LISMODEL.TXT"));
}

// Sent to a text printer, a long listing has the file's lines: one line per declaration, the
// pages full to the line count, and UTF-8 text without control codes.
TEST_F(DeclarationListingTest, APrintedListingHasTheLinesOfTheFile) {
  // Sixty unfinished declarations, numbers 10 to 69, are added. Starting the range at 10 leaves
  // out ALFA.
  for (int number = 10; number < 70; ++number) {
    add_declarant_with(number, "DECLARANTE " + std::to_string(number), {.iva = "A"});
    add_declaration("IVA", "221T", "303", number, "  ");
  }
  list("1", "303", "10");
  const std::vector<std::string> file = lines_of("LISMODEL.TXT");
  ASSERT_EQ(file.size(), 9u + 60u + 1u);  // heading, the 60 declarations, the count
  // The same listing is then sent to the printer as plain text, since raw mode is off.
  vars().set("MMEMIMPWIN", "-");
  vars().set("MLONG", 66);  // 54 lines a page: 48 declarations after the heading
  list("1", "303", "10");

  // The printed text is split into pages at each form feed and into lines at each newline, with
  // carriage returns dropped. A final form feed leaves an empty last page.
  std::vector<std::vector<std::string>> pages(1);
  std::string line;
  for (char c : printed()) {
    if (c == '\f') {
      pages.back().push_back(line);
      pages.emplace_back();
      line.clear();
    } else if (c == '\n') {
      pages.back().push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  ASSERT_EQ(pages.size(), 3u);  // two pages, and nothing after the last form feed
  EXPECT_TRUE(pages[2].empty());
  const auto body_of = [](const std::vector<std::string>& page) {
    const auto dashes = std::find_if(page.begin(), page.end(), [](const std::string& l) { return l.find("----") != std::string::npos; });
    // The body starts two lines after the dashes, past the heading's blank line.
    return std::vector<std::string>(dashes + 2, page.end());  // after the heading's blank line
  };
  const std::vector<std::string> first = body_of(pages[0]), second = body_of(pages[1]);
  ASSERT_EQ(first.size(), 48u);
  EXPECT_EQ(first, std::vector<std::string>(file.begin() + 9, file.begin() + 57));
  EXPECT_EQ(second, std::vector<std::string>(file.begin() + 57, file.end()));
  EXPECT_LE(pages[0].size(), 66u);
  EXPECT_NE(pages[1][1].find("Página :  2"), std::string::npos);
  // No control code of the raw printer may appear in the text.
  EXPECT_EQ(printed().find_first_of("\x0E\x0F\x12\x14\x1B"), std::string::npos);
}

TEST_F(DeclarationListingTest, APrinterNotReadyCanBeGivenUp) {
  vars().set("MMEMIMPWIN", "-");
  // A print command at a path that does not exist leaves the printer not ready.
  rt::set_print_command((office_.root() / "no-printer").string());
  vars().set("MOPCION", "4");
  type("303");
  for (int i = 0; i < 3; ++i) press(kEnter);
  backend_.probe([] { EXPECT_NE(row(23).find("¡ IMPRESORA NO PREPARADA !  [-] Salir / Otra tecla continua"), std::string::npos); });
  type("x");  // checks again: still not ready
  // The "-" gives up, so nothing is printed and area 2 is selected.
  type("-");
  ENTRALIS();
  EXPECT_FALSE(std::filesystem::exists(printed_path()));
  EXPECT_EQ(areas().selected(), 2);
}

TEST_F(DeclarationListingTest, AnOutputThatFailsIsToldAndNothingIsShown) {
  const struct {
    const char* name;
    const char* to_file;
    const char* print_command;  // a script's body; nullptr: the listing file is blocked
    const char* message;
  } cases[] = {
      {"the print command fails", "-", "echo 'paper jam' >&2; exit 1", "paper jam"},
      {"the listing file cannot be created", "+", nullptr, "could not create the print file"},
  };
  for (const auto& c : cases) {
    // "-" runs the print command, which fails with its message on standard error. "+" writes the
    // file, and a directory with the file's name blocks that.
    vars().set("MMEMIMPWIN", c.to_file);
    if (c.print_command != nullptr)
      rt::set_print_command(script("jammed.sh", c.print_command));
    else
      std::filesystem::create_directory(office_.folder() / "LISMODEL.TXT");
    vars().set("MOPCION", "4");
    type("303");
    for (int i = 0; i < 3; ++i) press(kEnter);
    backend_.probe([&c] { EXPECT_NE(row(23).find(c.message), std::string::npos) << c.name << ": " << row(23); });
    // Enter dismisses the message before the dialog ends.
    press(kEnter);
    ENTRALIS();
    EXPECT_EQ(areas().selected(), 2) << c.name;
  }
  // The failed listings are never shown.
  EXPECT_FALSE(std::filesystem::exists(office_.root() / "viewed"));
}

}  // namespace
}  // namespace taxelia::testing
