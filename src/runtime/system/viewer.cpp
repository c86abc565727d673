#include "runtime/system/viewer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/system/files.h"
#include "runtime/text/strings.h"

namespace rt {

TextLines text_lines(std::string bytes) {
  // The characters that end, break or widen a line, or that the viewer leaves out; every
  // other character is shown as it is, so runs of them are passed over whole.
  const auto plain = [](char c) {
    return static_cast<unsigned char>(c) >= ' ' || (c != '\r' && c != '\n' && c != '\f' && c != '\t' && c != '\x1A');
  };
  // Sixteen bytes at a time while none of them is below the blank.
  using Bytes = unsigned char __attribute__((vector_size(16)));
  const auto all_printable = [](const char* at) {
    Bytes x;
    std::memcpy(&x, at, sizeof x);
    const auto below = x < static_cast<unsigned char>(' ');  // all ones in each byte under the blank
    std::uint64_t halves[2];
    std::memcpy(halves, &below, sizeof halves);
    return (halves[0] | halves[1]) == 0;
  };
  TextLines lines;
  lines.text_ = std::move(bytes);
  const std::string& text = lines.text_;
  const std::size_t end = text.size();  // the file's bytes; changed lines go after them
  // The line being split begins at `start` and is shown as it lies, unless a tab or the mark
  // made it be copied into `changed`.
  std::size_t start = 0;
  bool copied = false;
  std::string changed;
  std::size_t p = 0;
  const auto length = [&](std::size_t at) { return copied ? changed.size() : at - start; };
  const auto copy_up_to = [&](std::size_t at) {
    if (!copied) changed.assign(text, start, at - start);
    copied = true;
  };
  const auto end_line = [&](std::size_t at, std::size_t next) {
    if (copied) {
      lines.lines_.push_back({lines.text_.size(), changed.size()});
      lines.text_ += changed;
      copied = false;
    } else {
      lines.lines_.push_back({start, at - start});
    }
    start = next;
  };
  while (p != end) {
    const std::size_t run = p;
    while (end - p >= 16 && all_printable(text.data() + p)) p += 16;
    while (p != end && plain(text[p])) ++p;
    if (copied) changed.append(text, run, p - run);
    if (p == end) break;
    const std::size_t at = p;
    const char c = text[p++];
    if (c == '\r') {
      if (p != end && text[p] == '\n') ++p;
      end_line(at, p);
    } else if (c == '\n') {
      end_line(at, p);
    } else if (c == '\f') {
      if (length(at) > 0) {
        end_line(at, p);
      } else if (!copied) {
        start = p;  // nothing of the line yet: it begins after the form feed
      }
    } else if (c == '\t') {
      copy_up_to(at);
      changed.append(8 - changed.size() % 8, ' ');
    } else {  // the end-of-file mark
      copy_up_to(at);
    }
  }
  end_line(end, end);
  if (lines.lines_.size() > 1 && lines.lines_.back().length == 0) lines.lines_.pop_back();
  return lines;
}

void view_lines(const TextLines& lines, ViewArea area) {
  Screen& screen = console().screen();
  const SavedRegion saved = screen.save(area.top, area.left, area.bottom, area.right);
  const auto saved_shape = screen.cursor_shape();
  screen.set_cursor_shape(CursorShape::Hidden);
  const int height = area.bottom - area.top + 1;
  const int width = area.right - area.left + 1;
  std::size_t widest = 0;
  for (std::size_t n = 0; n < lines.size(); ++n) widest = std::max(widest, lines[n].size());
  const int last_top = std::max(0, static_cast<int>(lines.size()) - height);
  const int last_left = std::max(0, static_cast<int>(widest) - width);
  int first = 0, shift = 0;
  for (;;) {
    for (int r = 0; r < height; ++r) {
      const auto index = static_cast<std::size_t>(first + r);
      const std::string_view text = index < lines.size() ? lines[index] : std::string_view();
      const std::string_view shown = static_cast<std::size_t>(shift) < text.size() ? text.substr(static_cast<std::size_t>(shift)) : "";
      screen.write(area.top + r, area.left, padr(shown, static_cast<std::size_t>(width)));
    }
    switch (console().inkey()) {
      case key::kEsc:
        screen.restore(saved);
        screen.set_cursor_shape(saved_shape);
        return;
      case key::kUp: first = std::max(0, first - 1); break;
      case key::kDown: first = std::min(last_top, first + 1); break;
      case key::kPgUp: first = std::max(0, first - height); break;
      case key::kPgDn: first = std::min(last_top, first + height); break;
      case key::kHome: first = 0; shift = 0; break;
      case key::kEnd: first = last_top; break;
      case key::kLeft: shift = std::max(0, shift - 10); break;
      case key::kRight: shift = std::min(last_left, shift + 10); break;
      default: break;
    }
  }
}

bool view_file(const std::filesystem::path& file, ViewArea area, std::string& error) {
  std::string bytes;
  if (!read_file(file, bytes, error)) {
    error = "no se puede leer " + file.filename().string() + ": " + error;
    return false;
  }
  view_lines(text_lines(std::move(bytes)), area);
  return true;
}

}  // namespace rt
