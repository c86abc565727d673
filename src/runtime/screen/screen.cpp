/*
 * Drawing calls write into the fixed cell array, clip to the 25x80 grid and bump version_ so a
 * back end can tell something changed. A saved region keeps the whole rectangle asked for, with
 * off-screen parts left as blank cells; for_rows_on_screen maps each on-screen row to its offset
 * in that rectangle, so save and restore touch the same cells.
 */
#include "runtime/screen/screen.h"

#include <algorithm>

namespace rt {

void Screen::set_color(std::string_view spec) {
  colors_.apply(spec);
  ++version_;
}

void Screen::write(int row, int col, std::string_view text, Attr attr) {
  if (row < 0 || row >= kRows) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int c = col + static_cast<int>(i);
    // Off-screen columns still use up characters: text at col -3 shows from its fourth character
    // at column 0.
    if (c < 0) continue;
    if (c >= kCols) break;
    cells_[index(row, c)] = Cell{static_cast<std::uint8_t>(text[i]), attr};
  }
  ++version_;
}

void Screen::clear() {
  cells_.fill(Cell{' ', current()});
  cursor_row_ = cursor_col_ = 0;
  ++version_;
}

void Screen::clear_region(int top, int left, int bottom, int right) {
  for (int r = std::max(top, 0); r <= std::min(bottom, kRows - 1); ++r)
    for (int c = std::max(left, 0); c <= std::min(right, kCols - 1); ++c) cells_[index(r, c)] = Cell{' ', current()};
  ++version_;
}

void Screen::box(int top, int left, int bottom, int right, std::string_view frame, Attr attr) {
  // Frame characters beyond the string's length are drawn as blanks.
  const auto ch = [&](std::size_t k) { return k < frame.size() ? frame[k] : ' '; };
  const auto put = [&](int r, int c, char glyph) {
    if (inside(r, c)) cells_[index(r, c)] = Cell{static_cast<std::uint8_t>(glyph), attr};
  };
  // Edge loops stop short of the corners; when top equals bottom the bottom edge overwrites the
  // top one.
  for (int c = left + 1; c < right; ++c) {
    put(top, c, ch(1));
    put(bottom, c, ch(5));
  }
  for (int r = top + 1; r < bottom; ++r) {
    put(r, left, ch(7));
    put(r, right, ch(3));
  }
  put(top, left, ch(0));
  put(top, right, ch(2));
  put(bottom, right, ch(4));
  put(bottom, left, ch(6));
  // A ninth character fills the interior, which is empty when the box is under three rows or
  // columns.
  if (frame.size() > 8)
    for (int r = top + 1; r < bottom; ++r)
      for (int c = left + 1; c < right; ++c) put(r, c, frame[8]);
  ++version_;
}

// Each row of a region that lies on the screen, with the part of it on the screen: its row,
// its first and last column, and where that part begins among the region's cells.
template <typename Visit>
void for_rows_on_screen(const SavedRegion& region, Visit visit) {
  const int width = region.right - region.left + 1;
  const int from = std::max(region.left, 0), to = std::min(region.right, Screen::kCols - 1);
  if (width <= 0 || from > to) return;
  for (int r = std::max(region.top, 0); r <= std::min(region.bottom, Screen::kRows - 1); ++r)
    visit(r, from, to, static_cast<std::size_t>((r - region.top) * width + (from - region.left)));
}

SavedRegion Screen::save(int top, int left, int bottom, int right) const {
  SavedRegion region{top, left, bottom, right, {}};
  const int rows = bottom - top + 1, width = right - left + 1;
  // A rectangle with no rows or no columns keeps no cells, so its restore copies nothing.
  if (rows > 0 && width > 0) region.cells.assign(static_cast<std::size_t>(rows * width), Cell{});
  for_rows_on_screen(region, [&](int r, int from, int to, std::size_t at) {
    std::copy_n(cells_.begin() + static_cast<std::ptrdiff_t>(index(r, from)), to - from + 1,
                region.cells.begin() + static_cast<std::ptrdiff_t>(at));
  });
  return region;
}

void Screen::restore(const SavedRegion& region) {
  for_rows_on_screen(region, [&](int r, int from, int to, std::size_t at) {
    if (at >= region.cells.size()) return;  // a region cut short restores what it holds
    // Never copies past the cells the region holds, even when they are fewer than its size says.
    const std::size_t count = std::min(static_cast<std::size_t>(to - from + 1), region.cells.size() - at);
    std::copy_n(region.cells.begin() + static_cast<std::ptrdiff_t>(at), count,
                cells_.begin() + static_cast<std::ptrdiff_t>(index(r, from)));
  });
  ++version_;
}

std::string Screen::row_text(int row) const {
  std::string out;
  // row must lie in 0..kRows-1, since at does not clip.
  for (int c = 0; c < kCols; ++c) out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

}  // namespace rt
