// The interior sheets of a summary's paper form: how many a number of entries fill, and the
// sheets a run of entries closes with their sums, a new part starting on a sheet of its own.
#include "listings/summary_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace taxelia {
namespace {

TEST(SummarySheets, APartlyFilledSheetCountsWhole) {
  const struct { int entries, per_sheet, sheets; } cases[] = {
      {0, 4, 0}, {1, 4, 1}, {4, 4, 1}, {8, 4, 2}, {9, 4, 3}, {8, 8, 1}, {9, 8, 2}, {16, 15, 2}, {-1, 4, 0}};
  for (const auto& c : cases) EXPECT_EQ(sheets_for(c.entries, c.per_sheet), c.sheets) << c.entries << "/" << c.per_sheet;
}

TEST(SummarySheets, ARunClosesFullSheetsThenTheLastOneAndAnAnnexStartsOnItsOwn) {
  std::vector<std::string> closed;
  SheetRun run(2, 2, [&closed](int sheet, std::span<const double> sums) {
    closed.push_back(std::to_string(sheet) + ":" + std::to_string(static_cast<int>(sums[0])) + "/" +
                     std::to_string(static_cast<int>(sums[1])));
  });
  run.add({10, 1});
  run.add({20, 2});  // fills sheet 1
  run.add({30, 3});
  EXPECT_EQ(run.on_sheet(), 1);
  run.restart(3);  // the annex: sheet 2 closed partly filled, the annex on sheet 3
  run.add({5});    // an amount left out stays out of the second sum
  run.finish();
  run.finish();  // nothing stands on a new sheet: nothing more closes
  EXPECT_EQ(closed, (std::vector<std::string>{"1:30/3", "2:30/3", "3:5/0"}));
  EXPECT_EQ(run.sheet(), 4);
}

}  // namespace
}  // namespace taxelia
