// The landlords of model 180 on an office folder: their lines by modality and the sheets they
// fill, the year's 115s they are reconciled with, and the control listing's sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "listings/listing_fixture.h"
#include "models/annual/landlords.h"
#include "shell/model_catalogue.h"
#include "shell/table_set.h"
#include "support/scenario_tables.h"

namespace taxelia::testing {
namespace {

constexpr int kDeclarant = 5;

struct Rent {
  int number;
  double money;
  double in_kind;
};

class LandlordsTest : public ListingTest {
 protected:
  void SetUp() override {
    ListingTest::SetUp();
    work_on_declarant_with_account(kDeclarant, "DECLARANTE CINCO");
    vars().set("MMEMEJER", "22");
    open_borrowed(model_entry("180").borrows);
  }
  void TearDown() override {
    F_CIERRA();
    ListingTest::TearDown();
  }

  // Landlords of a declarant with their rent, withholding at 19 %.
  static void add_landlords(int declarant, const std::vector<Rent>& rents) {
    for (const Rent& r : rents) {
      add_numbered("ARREN", declarant, r.number, "ARRENDADOR " + std::to_string(r.number));
      rt::Table& t = table("ARREN");
      t.lock_record();
      t.put("NIF", "12345678Z");
      t.put("RENDIDIN", r.money);
      t.put("RETENDIN", r.money * 0.19);
      t.put("RENDIESP", r.in_kind);
      t.put("RETENESP", r.in_kind * 0.19);
      t.unlock();
    }
  }
  static void clear_landlords() {
    rt::Table& t = table("ARREN");
    for (t.go_top(); !t.eof(); t.skip()) {
      t.lock_record();
      t.delete_record();
      t.unlock();
    }
  }
};

// A landlord with both modalities takes two places; one with nothing this year none.
TEST_F(LandlordsTest, LinesByModalityAndTheSheetsTheyFill) {
  const struct {
    const char* name;
    std::vector<Rent> rents;
    std::array<int, 2> lines;
    int sheets;
  } cases[] = {
      {"none", {}, {0, 0}, 0},
      {"nothing this year", {{1, 0, 0}}, {0, 0}, 0},
      {"eight in money", {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 0}, {7, 1, 0}, {8, 1, 0}}, {8, 0}, 1},
      {"nine in money", {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0}, {6, 1, 0}, {7, 1, 0}, {8, 1, 0}, {9, 1, 0}},
       {9, 0}, 2},
      {"four with both, one in money", {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}, {4, 1, 1}, {5, 1, 0}}, {5, 4}, 2},
      {"in kind only", {{1, 0, 1}}, {0, 1}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear_landlords();
    add_landlords(kDeclarant, c.rents);
    add_landlords(kDeclarant + 1, {{1, 5, 5}});  // another declarant's
    const LandlordTotals totals = landlord_totals(table("ARREN"), kDeclarant);
    EXPECT_EQ(totals.lines, c.lines);
    EXPECT_EQ(totals.sheets(), c.sheets);
    EXPECT_EQ(sheets_180(), std::vector<int>{c.sheets});
  }
}

// Every 115 of the declarant, monthly and quarterly, whatever its period; nothing else.
TEST_F(LandlordsTest, TheYearsRentReturnsAreWhatTheSummaryIsReconciledWith) {
  const struct {
    const char* period;
    const char* model;
    int declarant;
    double base;
    double withheld;
  } stored[] = {
      {"221T", "115", kDeclarant, 1000, 190},   {"2205", "115", kDeclarant, 300.5, 57.1},
      {"224T", "115", kDeclarant, 2000, 380},   {"221T", "111", kDeclarant, 9999, 999},
      {"221T", "115", kDeclarant + 1, 77, 7},
  };
  for (const auto& s : stored)
    add_record(office_.folder(), "LIQRETEN", [&s](rt::Table& t) {
      t.put("PERIODO", s.period);
      t.put("MODELO", s.model);
      t.put("EMPRESA", s.declarant);
      t.put("TRADINBAS", s.base);
      t.put("TRADINRET", s.withheld);
    });
  std::vector<std::string> periods;
  double base = 0;
  double withheld = 0;
  for (const RentReturn& r : rent_returns(*areas().table(3), kDeclarant)) {
    periods.push_back(r.period);
    base += r.base;
    withheld += r.withholding;
  }
  EXPECT_EQ(periods, (std::vector<std::string>{"2205", "221T", "224T"}));  // in the table's key order
  EXPECT_DOUBLE_EQ(base, 3300.5);
  EXPECT_DOUBLE_EQ(withheld, 627.1);
}

// Nine lines: the money pass, then the lines in kind; the sheet closes after the eighth line
// and at the end, its sums standing under the rent and withholding columns; a landlord
// numbered above 999 keeps its four digits.
TEST_F(LandlordsTest, TheControlListingRunsBothPassesInSheetsOfEight) {
  add_landlords(kDeclarant, {{1, 100, 10}, {2, 200, 20}, {3, 300, 30}, {4, 400, 40}, {1234, 1000, 0}});
  VISUA180();
  EXPECT_EQ(viewed(), "VISUA180.TXT\n");
  const std::vector<std::string> lines = lines_of("VISUA180.TXT");
  std::vector<std::string> details;
  std::vector<std::size_t> blocks;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].size() > 7 && lines[n][2] == ' ' && (lines[n][1] == '1' || lines[n][1] == '2'))
      details.push_back(lines[n].substr(1, 6));
    if (lines[n].find("SUMAS HOJA") != std::string::npos) blocks.push_back(n);
  }
  EXPECT_EQ(details, (std::vector<std::string>{"1    1", "1    2", "1    3", "1    4", "1 1234", "2    1", "2    2",
                                                "2    3", "2    4"}));
  ASSERT_EQ(blocks.size(), 2u);
  const std::string& eighth = lines[blocks[0] - 2];
  EXPECT_EQ(eighth.substr(1, 7), "2    3 ");
  EXPECT_EQ(eighth.substr(99, 11), "      30.00");   // the rent ends at column 109
  EXPECT_EQ(eighth.substr(117, 10), "      5.70");   // the withholding at 126
  EXPECT_EQ(lines[blocks[0] - 1].substr(99, 28), "-----------       ----------");
  const std::string& first = lines[blocks[0]];
  EXPECT_EQ(first.substr(79, 16), "SUMAS HOJA   1/2");
  EXPECT_EQ(first.substr(99, 11), "   2,060.00");
  EXPECT_EQ(first.substr(116, 11), "     391.40");
  EXPECT_EQ(lines[blocks[0] + 1], std::string(1, ' ') + std::string(131, '-'));
  EXPECT_EQ(lines[blocks[1]].substr(79), "SUMAS HOJA   2/2" + std::string(4, ' ') + "      40.00" + std::string(6, ' ') +
                                            "       7.60");
  // The summary above: both modalities, two sheets, nine lines.
  const auto totals = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("I.- TOTALES CLAVES") != std::string::npos;
  });
  ASSERT_NE(totals, lines.end());
  EXPECT_EQ(totals->substr(41, 3), "  2");
  EXPECT_EQ(totals->substr(57, 5), "    9");
  EXPECT_EQ(totals->substr(65, 13), "     2,100.00");
}

// On paper a full page says it goes on and the next one carries its number; a file is one page.
TEST_F(LandlordsTest, OnlyThePrintedListingBreaksPages) {
  std::vector<Rent> many;
  for (int n = 1; n <= 45; ++n) many.push_back({n, 100, 0});
  add_landlords(kDeclarant, many);
  VISUA180();
  EXPECT_EQ(read(office_.folder() / "VISUA180.TXT").find("Contin"), std::string::npos);

  vars().set("MMEMIMPWIN", "-");
  VISUA180();
  const std::string paper = printed();  // the text printer gets UTF-8
  EXPECT_NE(paper.find("Continúa"), std::string::npos);
  EXPECT_NE(paper.find("Página :  2"), std::string::npos);
  EXPECT_EQ(paper.find("Página :  3"), std::string::npos);
  EXPECT_NE(paper.find("Continuación"), std::string::npos);
}

}  // namespace
}  // namespace taxelia::testing
