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

// A file's display lines, each where it lies in the file's bytes unless it had to be changed
// to be shown.
class TextLines {
 public:
  std::size_t size() const { return lines_.size(); }
  std::string_view operator[](std::size_t n) const {
    return std::string_view(text_).substr(lines_[n].start, lines_[n].length);
  }

 private:
  friend TextLines text_lines(std::string bytes);
  struct Line {
    std::size_t start, length;
  };
  // The file's bytes, where most lines are shown as they lie, followed by the lines that had
  // to be changed to be shown.
  std::string text_;
  std::vector<Line> lines_;
};

// Splits a file's bytes into display lines: CR LF, LF or CR end a line, a form feed starts a
// new page (a new line unless one has just begun), the end-of-file mark 0x1A is dropped, tabs
// go to the next multiple of 8.
TextLines text_lines(std::string bytes);

// Shows lines until Esc. The region is restored afterwards.
void view_lines(const TextLines& lines, ViewArea area);

// Shows a file; false with a message in error when it cannot be read.
bool view_file(const std::filesystem::path& file, ViewArea area, std::string& error);

}  // namespace rt
