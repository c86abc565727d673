/*
 * Parses colour specifications written with PC palette letters into Attr values, and fills a
 * ColorSet of five slots from them. parse_one turns one colour into a code from 0 to 15.
 * parse_color_pair joins a foreground and an optional background. ColorSet::apply takes
 * comma-separated pairs into the slots in order; a blank specification restores the defaults.
 */
#include "runtime/screen/color.h"

#include <string>

#include "runtime/text/strings.h"

namespace rt {
namespace {

// Letters of the PC palette: N black, B blue, G green, BG cyan, R red, RB magenta,
// GR brown (yellow when bright), W white; "+" (or "*" on the background) makes it bright.
std::optional<int> parse_one(std::string_view text) {
  std::string t = upper(alltrim(text));
  bool bright = false;
  while (!t.empty() && (t.back() == '+' || t.back() == '*')) {
    bright = true;
    t.pop_back();
  }
  while (!t.empty() && (t.front() == '+' || t.front() == '*')) {
    bright = true;
    t.erase(t.begin());
  }
  // The empty name stands for black, so "/B" gives foreground 0 and background 1.
  static constexpr std::pair<std::string_view, int> kNames[] = {
      {"N", 0}, {"B", 1}, {"G", 2}, {"BG", 3}, {"GB", 3}, {"R", 4}, {"RB", 5}, {"BR", 5},
      {"GR", 6}, {"RG", 6}, {"W", 7}, {"", 0},
  };
  for (const auto& [name, code] : kNames)
    if (t == name) return code + (bright ? 8 : 0);
  return std::nullopt;
}

}  // namespace

std::optional<Attr> parse_color_pair(std::string_view pair) {
  const auto slash = pair.find('/');
  const auto fg = parse_one(pair.substr(0, slash));
  // Without a slash the background is black: "W+" gives foreground 15, background 0.
  const auto bg = slash == std::string_view::npos ? std::optional<int>(0) : parse_one(pair.substr(slash + 1));
  if (!fg || !bg) return std::nullopt;
  return Attr{static_cast<std::int8_t>(*fg), static_cast<std::int8_t>(*bg), false};
}

ColorSet::ColorSet() {
  slots_ = {Attr{}, Attr{-1, -1, true}, Attr{}, Attr{}, Attr{-1, -1, true}};
}

void ColorSet::apply(std::string_view spec) {
  if (alltrim(spec).empty()) {
    *this = ColorSet();
    return;
  }
  std::size_t slot = 0;
  // Pieces past the last slot are ignored. An empty or unreadable piece leaves its slot as it was:
  // "W,,R" sets slots 0 and 2 only.
  for (std::size_t pos = 0; slot < slots_.size(); ++slot) {
    const auto comma = spec.find(',', pos);
    const auto piece = spec.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
    if (!alltrim(piece).empty())
      if (auto attr = parse_color_pair(piece)) slots_[slot] = *attr;
    if (comma == std::string_view::npos) break;
    pos = comma + 1;
  }
}

}  // namespace rt
