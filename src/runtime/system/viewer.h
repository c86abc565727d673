#pragma once
// The read-only text viewer: a text file shown in a region of the screen, scrolled with the
// arrows, PgUp, PgDn, Home and End; Esc leaves. Used when the office's viewer command cannot run.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct ViewArea {
  int top = 0, left = 0, bottom = 24, right = 79;
};

// A file's display lines, kept as one text with the place each line starts in it.
class TextLines {
 public:
  std::size_t size() const { return starts_.size(); }
  std::string_view operator[](std::size_t n) const {
    const std::size_t end = n + 1 < starts_.size() ? starts_[n + 1] : text_.size();
    return std::string_view(text_).substr(starts_[n], end - starts_[n]);
  }

 private:
  friend TextLines text_lines(std::string_view bytes);
  std::string text_;
  std::vector<std::size_t> starts_{0};
};

// Splits a file's bytes into display lines: CR LF, LF or CR end a line, a form feed starts a
// new page (a new line unless one has just begun), the end-of-file mark 0x1A is dropped, tabs
// go to the next multiple of 8.
TextLines text_lines(std::string_view bytes);

// Shows lines until Esc. The region is restored afterwards.
void view_lines(const TextLines& lines, ViewArea area);

// Shows a file; false with a message in error when it cannot be read.
bool view_file(const std::filesystem::path& file, ViewArea area, std::string& error);

}  // namespace rt
