// Which of the annual summary's eighteen screens a declarant's VAT letters call for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "models/vat/summary390/summary_390.h"
#include "runtime/value/variables.h"
#include "shell/program_globals.h"

namespace taxelia {
namespace {

// Returns 1 to 18 in ascending order, leaving out those in left_out; an empty list gives all
// eighteen.
std::vector<int> all_but(std::vector<int> left_out) {
  std::vector<int> out;
  for (int n = 1; n <= 18; ++n)
    if (std::find(left_out.begin(), left_out.end(), n) == left_out.end()) out.push_back(n);
  return out;
}

// Screen numbers are 1-based. A letter from each group, as in "AD" or "DB", shows all eighteen
// screens.
TEST(SummaryScreens, TheBlocksShownFollowTheVatLetters) {
  const std::vector<int> general = {2, 3, 4, 5, 6, 7, 8, 9};
  const struct {
    const char* letters;
    std::vector<int> shown;
  } cases[] = {
      {"A", all_but({10, 11})},
      {"B", all_but({10, 11})},
      {"C", all_but({10, 11})},
      {"D", all_but(general)},
      {"AD", all_but({})},
      {"DB", all_but({})},
      {"G", all_but({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18})},
      {"GH", all_but({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18})},
      {"EFGHA", all_but({2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16, 17, 18})},  // only the first four letters count
  };
  reset_program_state();
  // MIVA and MMEMEJER exist before declaration_390 builds its screens.
  rt::globals().declare("MIVA", std::string());
  rt::globals().declare("MMEMEJER", std::string("22"));
  const DeclarationEntry entry = declaration_390();
  ASSERT_EQ(entry.screens.size(), 18u);
  EXPECT_EQ(entry.screens.front().template_key, "39");
  // Only the first screen has a template key of its own; the other seventeen carry "NO".
  for (std::size_t n = 1; n < entry.screens.size(); ++n) EXPECT_EQ(entry.screens[n].template_key, "NO");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    rt::globals().set("MIVA", std::string(c.letters));
    std::vector<int> shown;
    // A screen without an applies test is always shown. The tests run after each change of MIVA,
    // so one entry serves every case.
    for (std::size_t n = 0; n < entry.screens.size(); ++n)
      if (!entry.screens[n].applies || entry.screens[n].applies()) shown.push_back(static_cast<int>(n + 1));
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
}  // namespace taxelia
