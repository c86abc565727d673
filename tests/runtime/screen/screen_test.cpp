/*
 * Checks the colour and screen-buffer helpers: ColorSet fills its slots from comma-separated fg/bg
 * pairs, and Screen's box, save, restore and write calls are checked through row_text on a grid
 * whose rows run 0 to 24 and columns 0 to 79.
 */
#include <gtest/gtest.h>

#include "runtime/screen/color.h"
#include "runtime/screen/screen.h"
#include "runtime/text/cp850.h"

namespace rt {
namespace {

TEST(ColorSet, SlotsFromColorStrings) {
  ColorSet set;
  // An empty field leaves its slot alone, and "+" gives the bright colour, eight above the plain
  // one: B is 1 in "W/B", B+ is 9.
  set.apply("N/W,GR+/B+,,,W/B");
  EXPECT_EQ(set.slot(ColorSlot::Standard), (Attr{0, 7, false}));
  EXPECT_EQ(set.slot(ColorSlot::Enhanced), (Attr{14, 9, false}));
  EXPECT_EQ(set.slot(ColorSlot::Unselected), (Attr{7, 1, false}));
  set.apply("R/W");  // later slots keep their colours
  EXPECT_EQ(set.slot(ColorSlot::Standard), (Attr{4, 7, false}));
  EXPECT_EQ(set.slot(ColorSlot::Enhanced), (Attr{14, 9, false}));
  set.apply("");  // the terminal's defaults
  EXPECT_EQ(set.slot(ColorSlot::Standard), Attr{});
  EXPECT_TRUE(set.slot(ColorSlot::Enhanced).reverse);
  EXPECT_FALSE(parse_color_pair("Q/W").has_value());
  EXPECT_EQ(parse_color_pair("BG+/RB")->fg, 11);
}

TEST(Screen, BoxWithFrameAndFill) {
  Screen s;
  s.box(2, 0, 4, 5, cp("╔═╗║╝═╚║░"));
  EXPECT_EQ(to_utf8(s.row_text(2).substr(0, 6)), "╔════╗");
  EXPECT_EQ(to_utf8(s.row_text(3).substr(0, 6)), "║░░░░║");
  EXPECT_EQ(to_utf8(s.row_text(4).substr(0, 6)), "╚════╝");
}

TEST(Screen, SaveAndRestoreRegion) {
  Screen s;
  s.write(5, 10, "ABCDEF");
  // Rows and columns are inclusive, so columns 11 to 13 keep "BCD"; the restore brings them back
  // over the x and leaves the cleared A, E and F as blanks.
  const SavedRegion saved = s.save(5, 11, 6, 13);
  s.clear_region(0, 0, 24, 79);
  s.write(5, 12, "x");
  s.restore(saved);
  EXPECT_EQ(s.row_text(5).substr(10, 6), " BCD  ");

  // A region reaching past the screen's edges keeps and restores the part on the screen.
  s.write(23, 77, "PQR");
  s.write(24, 76, "STUV");
  // Only rows 23 and 24 and columns 77 to 79 lie on the screen, so the S at column 76 is outside
  // the saved part and stays cleared.
  const SavedRegion corner = s.save(23, 77, 26, 82);
  s.clear_region(0, 0, 24, 79);
  s.restore(corner);
  EXPECT_EQ(s.row_text(23).substr(76), " PQR");
  EXPECT_EQ(s.row_text(24).substr(76), " TUV");
}

TEST(Screen, TextBeyondTheEdgeIsCut) {
  Screen s;
  s.write(0, 77, "ABCDE");
  s.write(25, 0, "never");
  EXPECT_EQ(s.row_text(0).substr(77), "ABC");
}

}  // namespace
}  // namespace rt
