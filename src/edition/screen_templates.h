#pragma once
// Screen templates: the fixed texts of the entry screens, kept in the source as text files
// and shipped as the records of LIQTEXTO.
//
// A screen is the file src/edition/screens/KEY.txt, written in UTF-8, of 19 lines: the
// screen's title, a line never shown, and the 17 lines shown at rows 5..21 from column 1.
// KEY is the template's key of one or two characters (digits and upper-case letters; "1"
// stands for the key "1 "). The screens that follow a template directly, reached as "the
// template after this one", are KEY-2.txt, KEY-3.txt and so on.
//
// In LIQTEXTO every record is keyed by the template's key followed by its place in the run
// of its key, in three digits: the screen KEY-n has the records KEY + (n-1)*19 .. KEY +
// (n-1)*19 + 18. A search for the template's key alone finds its title, and the records of
// a run follow each other in key order. Before them all comes one record with a blank key:
// the first record of the table, which a workstation locks to number a new declarant.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace taxelia {

// A screen file as the build embeds it: its name ("5A.txt", "5A-2.txt") and its UTF-8 text.
struct ScreenSource {
  std::string_view file;
  std::string_view text;
};

// A record of LIQTEXTO, in CP850.
struct TextRecord {
  std::string clave;
  std::string texto;
};

// A screen file that cannot become records: the message names the file and, where it
// applies, the line.
class ScreenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kScreenLines = 19;

// The records of LIQTEXTO for these screens, in key order, the numbering lock first. Throws
// ScreenError for a file name that is not KEY.txt or KEY-n.txt, a run with a screen missing
// (KEY-3.txt without KEY-2.txt), a run too long for three digits, a file that is not 19
// lines, or a line that is longer than a screen line, holds a control character or a
// character code page 850 does not have.
std::vector<TextRecord> compile_screens(const std::vector<ScreenSource>& screens);

// The screens of src/edition/screens, embedded by the build in file name order.
const std::vector<ScreenSource>& embedded_screens();

}  // namespace taxelia
