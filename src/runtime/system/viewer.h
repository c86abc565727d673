#pragma once
// The read-only text viewer: a text file shown in a region of the screen, scrolled with the
// arrows, PgUp, PgDn, Home and End; Esc leaves. Used when the office's viewer command cannot run.
#include <filesystem>
#include <string>
#include <vector>

namespace rt {

struct ViewArea {
  int top = 0, left = 0, bottom = 24, right = 79;
};

// Splits a file's bytes into display lines: CR LF, LF or CR end a line, a form feed starts a
// new page (a new line unless one has just begun), the end-of-file mark 0x1A is dropped, tabs
// go to the next multiple of 8.
std::vector<std::string> text_lines(const std::string& bytes);

// Shows lines until Esc. The region is restored afterwards.
void view_lines(const std::vector<std::string>& lines, ViewArea area);

// Shows a file; false with a message in error when it cannot be read.
bool view_file(const std::filesystem::path& file, ViewArea area, std::string& error);

}  // namespace rt
