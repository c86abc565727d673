// The lines the viewer shows of a listing's bytes: the line ends of both systems, page breaks,
// tabs, the end-of-file mark, and every other byte shown as it is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/system/viewer.h"

namespace rt {
namespace {

TEST(TextLines, SplitsAndCleansAListing) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"empty", "", {""}},
      {"no line end", "abc", {"abc"}},
      {"CR LF, LF and a lone CR", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a last line end adds no line", "a\r\nb\r\n", {"a", "b"}},
      {"a form feed breaks a line that has text", "a\fb\r\n\fc", {"a", "b", "c"}},
      {"tabs to the next multiple of 8", "ab\tc\t", {"ab      c       "}},
      {"the end-of-file mark is left out", "a\r\n\x1A", {"a"}},
      {"other bytes as they are", "\x1B" "E\xA5\x01", {"\x1B" "E\xA5\x01"}},
      {"a line end within sixteen bytes", "abcdefghij\rklmnopqrstuvwxyz0123", {"abcdefghij", "klmnopqrstuvwxyz0123"}},
      {"lines changed to be shown among lines that are not", "a\r\n\tb\x1A\fc\r\nd\x1A\f\fe\r\n",
       {"a", "        b", "c", "d", "e"}},
      {"long runs with accented letters", "0123456789ABCDEF\xA5\xA5\tX\r\n\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x1A",
       {"0123456789ABCDEF\xA5\xA5      X", "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF"}},
  };
  for (const auto& c : cases) {
    const TextLines lines = text_lines(c.bytes);
    Lines shown;
    for (std::size_t n = 0; n < lines.size(); ++n) shown.emplace_back(lines[n]);
    EXPECT_EQ(shown, c.lines) << c.name;
  }
}

}  // namespace
}  // namespace rt
