#pragma once
// Colour attributes and the xBase colour strings ("N/W,GR+/B+,,,W/B"): five slots, standard,
// enhanced (the field being edited), border, background and unselected (fields not being
// edited). Colours are the sixteen of the PC text console; -1 means the terminal's own.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

struct Attr {
  std::int8_t fg = -1;  // 0..15 (8..15 bright), -1 terminal default
  std::int8_t bg = -1;  // 0..15, -1 terminal default
  bool reverse = false; // the terminal's default colours swapped (monochrome highlight)
  friend bool operator==(const Attr&, const Attr&) = default;
};

enum class ColorSlot { Standard = 0, Enhanced = 1, Border = 2, Background = 3, Unselected = 4 };

class ColorSet {
 public:
  // The terminal's defaults: plain text, reverse video for highlighted slots.
  ColorSet();
  // Applies a colour string on top of the current slots: an empty slot keeps its value; the
  // empty string as a whole goes back to the defaults.
  void apply(std::string_view spec);
  Attr slot(ColorSlot slot) const { return slots_[static_cast<int>(slot)]; }

 private:
  std::array<Attr, 5> slots_;
};

// One "FG/BG" pair such as "GR+/B+"; nullopt when it is not a colour.
std::optional<Attr> parse_color_pair(std::string_view pair);

}  // namespace rt
