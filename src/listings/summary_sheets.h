#pragma once
// The interior sheets of a summary's paper form: a declarant's entries run on in sheets of a
// fixed size, and a partly filled sheet counts as a whole one. The summaries count them, and
// the control listings close each sheet with its sums as the form does.
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

namespace taxelia {

// The sheets that `entries` entries fill, `per_sheet` to a sheet.
constexpr int sheets_for(int entries, int per_sheet) {
  return entries <= 0 || per_sheet <= 0 ? 0 : (entries + per_sheet - 1) / per_sheet;
}

// Runs entries into sheets: each entry adds its amounts to the sheet it falls on, and a sheet
// is closed (the callback gets its number and its sums) when it is full, or when the run is
// finished with the sheet partly filled. A part of the form that starts on a sheet of its own
// (an annex, the rectifications) restarts the run with its own size; its sheets are numbered on.
class SheetRun {
 public:
  using Closed = std::function<void(int sheet, std::span<const double> sums)>;

  SheetRun(int per_sheet, std::size_t amounts, Closed closed, int first_sheet = 1);

  // An entry with its amounts (as many as the run keeps; fewer leave the others alone).
  void add(std::span<const double> amounts);
  void add(std::initializer_list<double> amounts) { add(std::span<const double>(amounts.begin(), amounts.size())); }
  // Closes the sheet being filled, if any entry stands on it.
  void finish();
  // Finishes the sheet being filled and goes on with sheets of another size.
  void restart(int per_sheet);

  // The number the next sheet closed will carry, and the entries on the sheet being filled.
  int sheet() const { return sheet_; }
  int on_sheet() const { return on_sheet_; }

 private:
  int per_sheet_;
  std::vector<double> sums_;
  Closed closed_;
  int sheet_;
  int on_sheet_ = 0;
};

}  // namespace taxelia
