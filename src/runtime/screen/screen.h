#pragma once
// The 25x80 text screen: every cell holds one CP850 byte and a colour. Everything the program
// shows is drawn here; a back end (a real terminal or the headless one of the tests) shows it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/screen/color.h"

namespace rt {

struct Cell {
  std::uint8_t ch = ' ';
  Attr attr;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A saved rectangle of cells, restored where it was taken.
struct SavedRegion {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;
};

enum class CursorShape { Hidden = 0, Underline = 1, LowerHalf = 2, Block = 3, UpperHalf = 4 };

class Screen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;

  Screen() { clear(); }

  ColorSet& colors() { return colors_; }
  const ColorSet& colors() const { return colors_; }
  // Selects the colour string in use ("" = terminal defaults) and the slot new text is drawn in.
  void set_color(std::string_view spec);
  Attr current() const { return colors_.slot(ColorSlot::Standard); }

  // Writes CP850 text at (row, col) in the given attribute; text beyond the edge is cut.
  void write(int row, int col, std::string_view text, Attr attr);
  void write(int row, int col, std::string_view text) { write(row, col, text, current()); }
  // Clears the whole screen (standard colour) and homes the cursor.
  void clear();
  // Fills a rectangle with blanks in the standard colour.
  void clear_region(int top, int left, int bottom, int right);
  // Draws a box with the eight frame characters (top-left, top, top-right, right,
  // bottom-right, bottom, bottom-left, left) and an optional ninth fill character.
  void box(int top, int left, int bottom, int right, std::string_view frame, Attr attr);
  void box(int top, int left, int bottom, int right, std::string_view frame) {
    box(top, left, bottom, right, frame, current());
  }

  SavedRegion save(int top, int left, int bottom, int right) const;
  SavedRegion save_all() const { return save(0, 0, kRows - 1, kCols - 1); }
  void restore(const SavedRegion& region);

  const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
  std::string row_text(int row) const;  // the CP850 bytes of a row

  void set_cursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
  }
  int cursor_row() const { return cursor_row_; }
  int cursor_col() const { return cursor_col_; }
  void set_cursor_shape(CursorShape shape) { shape_ = shape; }
  CursorShape cursor_shape() const { return shape_; }

  // Bumped on every change so that a back end can tell whether to redraw.
  std::uint64_t version() const { return version_; }

 private:
  static bool inside(int row, int col) { return row >= 0 && row < kRows && col >= 0 && col < kCols; }
  static std::size_t index(int row, int col) { return static_cast<std::size_t>(row * kCols + col); }

  std::array<Cell, kRows * kCols> cells_{};
  ColorSet colors_;
  int cursor_row_ = 0, cursor_col_ = 0;
  CursorShape shape_ = CursorShape::Underline;
  std::uint64_t version_ = 0;
};

}  // namespace rt
