/*
 * Draws the title screen and the menu frames, and edits the distributor line. F_LIQTITUL paints
 * the whole 80x25 screen. It draws a shaded panel framed with characters taken by position from
 * the MMARCO setting, and centres the block-letter word from row 7 and the caption on row 15. It
 * then adds the contact box on rows 18 to 20, and MMEMDISTRI on row 21 at column 21 when that line
 * is not blank. F_DISTRIBU edits that same spot through F_GET and the get list, saves only
 * MMEMDISTRI, and writes the result back in place.
 */
#include "shell/title_screen.h"

#include <array>
#include <string>
#include <vector>

#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/colors.h"
#include "shell/screen_helpers.h"
#include "shell/settings.h"

namespace taxelia {
namespace {

constexpr int kDistributorRow = 21;
constexpr int kDistributorCol = 21;
constexpr std::size_t kDistributorWidth = 38;  // up to the right edge of the contact box

// "TAXELIA-22" in block letters, seven rows high.
using Glyph = std::array<const char*, 7>;
constexpr Glyph kT = {"██████", "  ██  ", "  ██  ", "  ██  ", "  ██  ", "  ██  ", "  ██  "};
constexpr Glyph kA = {"▄████▄", "██  ██", "██  ██", "██████", "██  ██", "██  ██", "██  ██"};
constexpr Glyph kX = {"██  ██", "██  ██", "▀█▄▄█▀", "  ██  ", "▄█▀▀█▄", "██  ██", "██  ██"};
constexpr Glyph kE = {"██████", "██    ", "██    ", "█████ ", "██    ", "██    ", "██████"};
constexpr Glyph kL = {"██    ", "██    ", "██    ", "██    ", "██    ", "██    ", "██████"};
constexpr Glyph kI = {"██", "██", "██", "██", "██", "██", "██"};
constexpr Glyph kDash = {"      ", "      ", "      ", "▄▄▄▄▄▄", "▀▀▀▀▀▀", "      ", "      "};
constexpr Glyph k2 = {"▄████▄", "▀▀  ██", "    ██", "  ▄█▀ ", "▄█▀   ", "██    ", "██████"};
constexpr std::array<const Glyph*, 10> kWord = {&kT, &kA, &kX, &kE, &kL, &kI, &kA, &kDash, &k2, &k2};

constexpr const char* kCaption = "Vs. 1.5w64 Ficheros PDF";
constexpr std::array<const char*, 3> kContact = {
    "  Servicio de atención al usuario",
    "  De lunes a viernes, de 9 a 14 horas",
    "  Teléfono 900 100 222",
};

// Each of the seven rows joins the glyphs' rows with two spaces between glyphs, converted with
// rt::cp so that the screen gets the code page's block characters.
std::vector<std::string> block_letters() {
  std::vector<std::string> rows(7);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t g = 0; g < kWord.size(); ++g) rows[r] += (g ? "  " : "") + rt::cp((*kWord[g])[r]);
  return rows;
}

}  // namespace

void draw_menu_frames() {
  rt::Screen& s = rt::console().screen();
  const std::string frame = rt::globals().text("MMARCO");
  set_title_colors();
  // The character appended to the frame fills the inside of the title band.
  s.box(2, 0, 4, 79, frame + rt::cp("░"));
  set_normal_colors();
  s.box(22, 0, 24, 79, frame);
  s.box(2, 0, 24, 79, frame);
}

void F_LIQTITUL() {
  rt::Screen& s = rt::console().screen();
  set_title_colors();
  s.clear();
  const std::string frame = rt::globals().text("MMARCO");
  // The shade is 78 copies of the first byte of the converted shading character, the width between
  // the two side characters.
  const std::string shade(78, rt::cp("░")[0]);
  // MMARCO is read by position: 0 to 2 are the top corners and edge, 3 the right side, 4 to 6 the
  // bottom, and 7 the left side. It therefore needs at least 8 characters.
  s.write(2, 0, frame.substr(0, 1) + std::string(78, frame[1]) + frame.substr(2, 1));
  for (int r = 3; r <= 21; ++r) s.write(r, 0, frame.substr(7, 1) + shade + frame.substr(3, 1));
  const auto letters = block_letters();
  for (std::size_t r = 0; r < letters.size(); ++r) {
    // With single-byte glyph characters, a row is 9 glyphs of 6, one of 2 and 9 gaps of 2, 74
    // characters in all. So col is 1 + (78 - 74) / 2 = 3.
    const int col = 1 + (78 - static_cast<int>(letters[r].size())) / 2;
    s.write(7 + static_cast<int>(r), col, letters[r]);
  }
  const std::string caption = rt::cp(kCaption);
  s.write(15, 1 + (78 - static_cast<int>(caption.size())) / 2, caption);
  s.write(22, 0, std::string(80, frame[1]));
  s.write(23, 0, std::string(80, ' '));
  s.write(24, 0, frame.substr(6, 1) + std::string(78, frame[5]) + frame.substr(4, 1));
  // The boxes drawn last put their corners and sides over the lines just written, joining the
  // message box to the outer frame.
  s.box(22, 0, 24, 79, frame);
  s.box(2, 0, 24, 79, frame);

  set_contact_colors();
  // The region is cleared first so the contact lines sit on the contact colours rather than on the
  // shading.
  s.clear_region(18, 20, 20, 58);
  for (std::size_t i = 0; i < kContact.size(); ++i) s.write(18 + static_cast<int>(i), 20, rt::cp(kContact[i]));
  set_normal_colors();
  const std::string& distributor = rt::globals().text("MMEMDISTRI");
  if (!rt::is_blank(distributor)) s.write(kDistributorRow, kDistributorCol, distributor);
}

bool F_DISTRIBU() {
  auto& vars = rt::globals();
  // The field is as wide as the line's text; an empty line gets the space beside the contact
  // box, so that one can be typed in.
  const bool empty = vars.text("MMEMDISTRI").empty();
  if (empty) vars.set("MMEMDISTRI", std::string(kDistributorWidth, ' '));
  F_GET(kDistributorRow, kDistributorCol, "MMEMDISTRI", "");
  rt::getlist().read();
  // Only a line that began empty is trimmed back; a line that already had text keeps the width it
  // was edited at.
  if (empty) vars.set("MMEMDISTRI", rt::rtrim(vars.text("MMEMDISTRI")));
  // A failed save is only reported: the edited line stays in memory and is still redrawn below.
  if (const std::string error = save_settings({"MMEMDISTRI"}); !error.empty()) warn(error);
  rt::console().screen().write(kDistributorRow, kDistributorCol, vars.text("MMEMDISTRI"));
  return true;
}

}  // namespace taxelia
