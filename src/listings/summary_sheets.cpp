/*
 * SheetRun adds each entry's amounts to the sums of the sheet being filled, and it calls the
 * callback when the sheet fills or the run finishes. restart closes a partly filled sheet before
 * the size changes, so the sheets go on being numbered in one run.
 */
#include "listings/summary_sheets.h"

#include <algorithm>
#include <utility>

namespace taxelia {

SheetRun::SheetRun(int per_sheet, std::size_t amounts, Closed closed, int first_sheet)
    : per_sheet_(per_sheet), sums_(amounts, 0.0), closed_(std::move(closed)), sheet_(first_sheet) {}

void SheetRun::add(std::span<const double> amounts) {
  const std::size_t n = std::min(amounts.size(), sums_.size());
  for (std::size_t i = 0; i < n; ++i) sums_[i] += amounts[i];
  // With per_sheet 3, the third add closes sheet 1 and starts sheet 2.
  if (++on_sheet_ >= per_sheet_) finish();
}

void SheetRun::finish() {
  // With no entry on the sheet, nothing is closed, so restarting right after a full sheet adds no
  // empty one.
  if (on_sheet_ == 0) return;
  closed_(sheet_, sums_);
  ++sheet_;
  on_sheet_ = 0;
  std::ranges::fill(sums_, 0.0);
}

void SheetRun::restart(int per_sheet) {
  finish();
  per_sheet_ = per_sheet;
}

}  // namespace taxelia
