// Screen templates: from the text files of the source to the records of LIQTEXTO.
#include "edition/screen_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "edition/kit.h"
#include "runtime/table/table.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "support/temp_folder.h"

namespace taxelia {

// The test fixtures of tests/edition/screens, embedded by the build as the edition's own are.
const std::vector<ScreenSource>& fixture_screens();

namespace {

namespace fs = std::filesystem;

// The fixtures are found beside this source file through __FILE__, so the test reads the files the
// build embedded.
const fs::path kFixtures = fs::absolute(fs::path(__FILE__)).parent_path() / "screens";

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string repeat(const std::string& text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A screen of `count` lines: title, hidden line, then "line 3", "line 4" ...
std::string screen_text(const std::string& title, std::size_t count = kScreenLines, const std::string& eol = "\n") {
  std::string text = title + eol + "oculta" + eol;
  for (std::size_t i = 3; i <= count; ++i) text += "line " + std::to_string(i) + eol;
  return text;
}

// Screen files (name, text) owned by a test, and the views of them that the compiler takes.
using Files = std::vector<std::pair<std::string, std::string>>;

// The views point into the strings of files, so files must outlive the returned sources.
std::vector<ScreenSource> sources(const Files& files) {
  std::vector<ScreenSource> views;
  for (const auto& [name, text] : files) views.push_back({name, text});
  return views;
}

TEST(ScreenTemplates, TheBuildEmbedsEveryTemplateFileAsItIs) {
  std::vector<std::string> files;
  // Only .txt entries count, sorted by name, because fixture_screens must list them in that order
  // and byte for byte.
  for (const auto& entry : fs::directory_iterator(kFixtures))
    if (entry.path().extension() == ".txt") files.push_back(entry.path().filename().string());
  std::sort(files.begin(), files.end());
  ASSERT_EQ(fixture_screens().size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(fixture_screens()[i].file, files[i]);
    EXPECT_EQ(fixture_screens()[i].text, read_file(kFixtures / files[i])) << files[i];
  }
}

TEST(ScreenTemplates, EditionScreensCompile) { EXPECT_NO_THROW(compile_screens(embedded_screens())); }

TEST(ScreenTemplates, RecordsAreKeyedByTemplateAndPlaceInCodePage850) {
  const auto records = compile_screens(fixture_screens());
  // Two fixture screens give the lock record plus kScreenLines records each.
  ASSERT_EQ(records.size(), 1 + 2 * kScreenLines);
  // The numbering lock's blank key sorts before every template key.
  EXPECT_EQ(records[0].clave, "     ");  // the numbering lock comes first
  // A key is the template tag padded to two characters then a three-digit place, so the title of
  // template 7 is "7 000" and its hidden line "7 001".
  EXPECT_EQ(records[1].clave, "7 000");
  EXPECT_EQ(records[1].texto, "PANTALLA DE PRUEBA (1 de 2)");
  EXPECT_EQ(records[2].clave, "7 001");
  // rt::cp turns the text into code page 850, one byte per character, so the border line is 78
  // bytes.
  EXPECT_EQ(records[3].texto, rt::cp("╔" + repeat("═", 76) + "╗"));
  const std::string accents = rt::cp("║ Nº de prueba: Año, Señor, Ñandú, ü ·");
  EXPECT_EQ(records[4].texto.substr(0, accents.size()), accents);
  EXPECT_EQ(records[4].texto.size(), 78u);  // one byte a character
  EXPECT_EQ(records[19].clave, "7 018");
  // The second screen of a run goes on with the places of the first: the first screen takes 000 to
  // 018, so its title is "7 019".
  EXPECT_EQ(records[20].clave, "7 019");  // the template after "7 "
  EXPECT_EQ(records[20].texto, "PANTALLA DE PRUEBA (2 de 2)");
  EXPECT_EQ(records[38].clave, "7 037");
  EXPECT_EQ(records[38].texto, std::string(79, '\xC4'));  // 79 box-drawing lines "─"
  // Records come out in ascending key order, the order the table's index gives them.
  EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                             [](const TextRecord& a, const TextRecord& b) { return a.clave < b.clave; }));
}

// What the screen routines do with the table: find a template by its key, show the third
// record and the 16 after it, and reach the next template as the record that follows.
TEST(ScreenTemplates, TheTableFindsATemplateByItsKeyAndTheNextOneAfterIt) {
  testing_support::TempFolder folder;
  const Files files = {{"5A.txt", screen_text("DEVENGADO")},
                       {"5A-2.txt", screen_text("DEDUCIBLE")},
                       {"5B.txt", screen_text("SIMPLIFICADO")},
                       {"1.txt", screen_text("DATOS DE CARATULA")}};
  // The files are given out of key order; the index puts them in order.
  write_screen_texts(folder / "LIQTEXTO.DBF", sources(files));
  rt::Table texts(folder / "LIQTEXTO.DBF");
  texts.add_index(folder / "LIQTEXTO.NDX", "CLAVE");
  // Right after the index is added the current record is the first in key order, the numbering
  // lock with its text padded to 79.
  EXPECT_EQ(texts.get("TEXTO").text(), rt::padr("TAXELIA-22", 79));  // first in key order
  // A partial key "1 " finds the title record of template 1.
  ASSERT_TRUE(texts.seek("1 "));
  EXPECT_EQ(texts.get("TEXTO").text(), rt::padr("DATOS DE CARATULA", 79));
  ASSERT_TRUE(texts.seek("5A"));
  EXPECT_EQ(texts.get("TEXTO").text(), rt::padr("DEVENGADO", 79));
  texts.skip(2);
  EXPECT_EQ(texts.get("TEXTO").text(), rt::padr("line 3", 79));
  texts.skip(16);
  EXPECT_EQ(texts.get("TEXTO").text(), rt::padr("line 19", 79));
  // The next record is the title of 5A-2, since its places follow the last place of 5A.
  texts.skip();
  EXPECT_EQ(texts.get("TEXTO").text(), rt::padr("DEDUCIBLE", 79));
  // Skipping a whole screen from 5A-2's title lands on 5B's title, as 5B sorts after every key of
  // the 5A run.
  texts.skip(kScreenLines);
  EXPECT_EQ(texts.get("TEXTO").text(), rt::padr("SIMPLIFICADO", 79));
  // The lock plus four screens of kScreenLines records.
  EXPECT_EQ(texts.reccount(), 1 + 4 * kScreenLines);
}

TEST(ScreenTemplates, WindowsLineEndsAndAMissingLastLineEndAreAccepted) {
  // Both variants must compile to the same texts as the plain "\n" form: CRLF ends are dropped
  // whole and a last line without an end still counts.
  std::string crlf = screen_text("TITULO", kScreenLines, "\r\n");
  std::string bare = screen_text("TITULO");
  bare.pop_back();
  const auto want = compile_screens({{"5A.txt", screen_text("TITULO")}});
  for (const std::string& text : {crlf, bare}) {
    const auto got = compile_screens({{"5A.txt", text}});
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i].texto, want[i].texto);
  }
}

TEST(ScreenTemplates, RefusesTemplatesThatCannotBecomeRecords) {
  struct Case {
    Files files;
    std::string file, why;
  };
  const std::string ok = screen_text("TITULO");
  // Refused file names: a lower-case tag, a three-character tag, a -1 suffix, a zero-padded
  // suffix, an upper-case extension, a gap in a run, a duplicate, and a -2 without its first
  // screen; refused contents: 18 or 20 lines, an 80-character line, a character outside code page
  // 850, a tab.
  const std::vector<Case> cases = {
      {{{"5a.txt", ok}}, "5a.txt", "KEY.txt or KEY-n.txt"},
      {{{"ABC.txt", ok}}, "ABC.txt", "KEY.txt or KEY-n.txt"},
      {{{"5A-1.txt", ok}}, "5A-1.txt", "KEY.txt or KEY-n.txt"},
      {{{"5A-02.txt", ok}}, "5A-02.txt", "KEY.txt or KEY-n.txt"},
      {{{"5A.TXT", ok}}, "5A.TXT", "KEY.txt or KEY-n.txt"},
      {{{"5A.txt", ok}, {"5A-3.txt", ok}}, "5A-3.txt", "5A-2.txt, a screen before it in its run, is missing"},
      {{{"5A.txt", ok}, {"5A.txt", ok}}, "5A.txt", "twice"},
      {{{"1-2.txt", ok}}, "1-2.txt", "1.txt, a screen before it"},
      {{{"5A.txt", screen_text("TITULO", 18)}}, "5A.txt", "has 18 lines"},
      {{{"5A.txt", screen_text("TITULO", 20)}}, "5A.txt", "has 20 lines"},
      {{{"5A.txt", screen_text(std::string(80, 'X'))}}, "5A.txt", "line 1 is 80 characters"},
      {{{"5A.txt", screen_text("PRECIO EN €")}}, "5A.txt", "line 1 has a character that code page 850"},
      {{{"5A.txt", screen_text("A\tB")}}, "5A.txt", "line 1 has a control character"},
  };
  // Each case must throw ScreenError naming both the file and the reason; returning normally is
  // recorded as a failure.
  for (const auto& c : cases) {
    try {
      compile_screens(sources(c.files));
      ADD_FAILURE() << c.file << ": accepted";
    } catch (const ScreenError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(c.file), std::string::npos) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
    }
  }
  // A run may hold up to 52 screens (1000 records keyed 000..999).
  Files run = {{"5A.txt", ok}};
  // 5A plus 5A-2 to 5A-53 makes 53 screens, whose 53 times 19 records exceed the thousand places
  // 000 to 999.
  for (int n = 2; n <= 53; ++n) run.push_back({"5A-" + std::to_string(n) + ".txt", ok});
  try {
    compile_screens(sources(run));
    ADD_FAILURE() << "a run of 53 screens was accepted";
  } catch (const ScreenError& e) {
    EXPECT_NE(std::string(e.what()).find("5A-53.txt: the run of its key is too long"), std::string::npos) << e.what();
  }
  // With 52 screens, 52 times 19 = 988 records take places 000 to 987, so the last key is "5A987".
  run.pop_back();
  EXPECT_EQ(compile_screens(sources(run)).back().clave, "5A987");
}

}  // namespace
}  // namespace taxelia
