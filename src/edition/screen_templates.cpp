/*
 * Turns the embedded screen files into the records of LIQTEXTO. compile_screens parses each file
 * name into a key and a run number, and groups the screens by key in sorted maps. It checks that
 * each run has no gap and fits the three place digits, then converts each screen's 19 lines to
 * CP850 through screen_lines, which refuses any line that cannot be shown. The output starts with
 * the blank-keyed lock record, followed by one record per line, keyed by the template key and the
 * line's place in its run.
 */
#include "edition/screen_templates.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "edition/tables/liqtexto.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"

namespace taxelia {
namespace {

constexpr std::size_t kKeyWidth = 2;
// The place fills whatever is left of the LIQTEXTO key after the two-character template key;
// place() pads to this many digits.
constexpr std::size_t kPlaceDigits = tables::kTextKeyWidth - kKeyWidth;
// The check on run length means a run holds at most 52 screens: 52*19 = 988 fits, while 53*19 =
// 1007 is refused.
constexpr std::size_t kMaxRunRecords = 1000;  // places 000..999
constexpr std::string_view kExtension = ".txt";
// The text of the numbering lock record: the edition it belongs to.
constexpr std::string_view kLockText = "TAXELIA-22";

struct ScreenName {
  std::string key;     // two characters
  std::size_t number;  // 1 for KEY.txt, n for KEY-n.txt
};

[[noreturn]] void fail(std::string_view file, const std::string& why) {
  throw ScreenError("screen template " + std::string(file) + ": " + why);
}

bool is_key_char(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

ScreenName parse_name(std::string_view file) {
  const auto bad = [&] { fail(file, "the name must be KEY.txt or KEY-n.txt, KEY one or two digits or capitals"); };
  // A bare ".txt" is refused here as well, since it would leave an empty key.
  if (file.size() <= kExtension.size() || !file.ends_with(kExtension)) bad();
  std::string_view stem = file.substr(0, file.size() - kExtension.size());
  std::size_t number = 1;
  if (const auto dash = stem.find('-'); dash != std::string_view::npos) {
    const std::string_view digits = stem.substr(dash + 1);
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A missing number, a leading zero and the number 1 are refused, so each screen has one
    // spelling: 5A-2.txt, never 5A-02.txt, and the first screen is 5A.txt rather than 5A-1.txt.
    if (digits.empty() || digits[0] == '0' || ec != std::errc() || end != digits.data() + digits.size() || number < 2)
      bad();
    stem = stem.substr(0, dash);
  }
  if (stem.empty() || stem.size() > kKeyWidth || !std::all_of(stem.begin(), stem.end(), is_key_char)) bad();
  // A one-character key is padded on the right, so "1.txt" is stored under the full-width key "1
  // ".
  return {rt::padr(stem, kKeyWidth), number};
}

// The 19 lines of a screen in CP850.
std::vector<std::string> screen_lines(const ScreenSource& screen) {
  std::vector<std::string> lines;
  std::string_view rest = screen.text;
  // A single final newline ends the last line and does not open an empty one; a text ending in a
  // blank line therefore counts one line more and is refused by the line count below.
  if (rest.ends_with('\n')) rest.remove_suffix(1);
  while (true) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::string where = "line " + std::to_string(lines.size() + 1);
    const std::string converted = rt::cp(line);
    // A line is refused when it has more question marks after conversion than before, so question
    // marks written in the screen itself are allowed.
    if (std::count(converted.begin(), converted.end(), '?') > std::count(line.begin(), line.end(), '?'))
      fail(screen.file, where + " has a character that code page 850 does not have");
    // Tabs are among the bytes below 0x20 refused here.
    if (std::any_of(converted.begin(), converted.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
      fail(screen.file, where + " has a control character");
    // The width is measured in converted bytes, and code page 850 uses one byte per character.
    if (converted.size() > tables::kTextLineWidth)
      fail(screen.file, where + " is " + std::to_string(converted.size()) + " characters long; a screen line holds " +
                            std::to_string(tables::kTextLineWidth));
    lines.push_back(converted);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  // An empty text yields one empty line and is refused here as having 1 line.
  if (lines.size() != kScreenLines)
    fail(screen.file, "has " + std::to_string(lines.size()) + " lines; a screen has " + std::to_string(kScreenLines) +
                          " (title, hidden line, 17 screen lines)");
  return lines;
}

// The file of the n-th screen of a key's run.
std::string screen_file(const std::string& key, std::size_t n) {
  // rtrim drops the key's padding, so the key "1 " gives back "1-3.txt" for the third screen.
  return rt::rtrim(key) + (n == 1 ? "" : "-" + std::to_string(n)) + std::string(kExtension);
}

std::string place(std::size_t n) { return rt::padl(std::to_string(n), kPlaceDigits, '0'); }

}  // namespace

std::vector<TextRecord> compile_screens(const std::vector<ScreenSource>& screens) {
  // Screens by key, each run in its order.
  std::map<std::string, std::map<std::size_t, const ScreenSource*>> runs;
  for (const auto& screen : screens) {
    const ScreenName name = parse_name(screen.file);
    // runs[name.key] creates an empty run on a key's first screen; emplace fails when the same key
    // and number arrive twice.
    if (!runs[name.key].emplace(name.number, &screen).second) fail(screen.file, "the screen is given twice");
  }
  // A blank key sorts before every digit and capital, so the lock record stays first in key order.
  std::vector<TextRecord> records = {{std::string(tables::kTextKeyWidth, ' '), rt::cp(kLockText)}};
  for (const auto& [key, run] : runs) {
    std::size_t expected = 1;
    for (const auto& [number, screen] : run) {
      // The inner map is sorted by number, so the first gap is caught: a run with screens 1 and 3
      // fails at 3, naming KEY-2.txt as missing.
      if (number != expected) fail(screen->file, screen_file(key, expected) + ", a screen before it in its run, is missing");
      if (number * kScreenLines > kMaxRunRecords) fail(screen->file, "the run of its key is too long");
      const auto lines = screen_lines(*screen);
      for (std::size_t i = 0; i < lines.size(); ++i)
        records.push_back({key + place((number - 1) * kScreenLines + i), lines[i]});
      ++expected;
    }
  }
  return records;
}

}  // namespace taxelia
