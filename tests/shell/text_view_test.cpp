/*
 * Checks show_text_file with the viewer command held in MMEMDIRWIN. A command that cannot run
 * falls back to the program's own screen viewer, and a runnable one is handed a UTF-8 copy of the
 * CP850 file under the same name. A missing file is reported on the message row. SetUp points the
 * working folder at a temporary folder holding a two-page LISMODEL.TXT.
 */
#include "shell/text_view.h"

#include <fstream>

#include "runtime/keys/keys.h"
#include "runtime/system/paths.h"
#include "runtime/text/strings.h"
#include "shell_fixture.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace taxelia::testing {
namespace {

class TextViewTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    rt::set_working_folder(folder_.path());
    // Binary mode keeps the CRLF line ends and the page-break byte exactly as written.
    std::ofstream(folder_ / "LISMODEL.TXT", std::ios::binary) << "LINEA UNO\r\nLINEA DOS\r\n\x0c" << "PAGINA DOS\r\n\x1a";
  }
  testing_support::TempFolder folder_{"textview"};
};

TEST_F(TextViewTest, ViewerCommandThatCannotRunFallsBackToTheOwnViewer) {
  vars().set("MMEMDIRWIN", rt::padr("C:\\WINDOWS\\NOTEPAD", 40));
  rt::console().screen().write(5, 0, "MENU");
  std::string first, third;
  // The probe captures rows 0 and 2 while the viewer waits for the queued Esc; PAGINA DOS on row 2
  // shows the second page follows straight after the first two lines.
  backend_.probe([&] {
    first = cells(0, 0, 9);
    third = cells(2, 0, 10);
  });
  press(rt::key::kEsc);
  show_text_file("LISMODEL.TXT");
  EXPECT_EQ(first, "LINEA UNO");
  EXPECT_EQ(third, "PAGINA DOS");
  EXPECT_EQ(cells(5, 0, 4), "MENU");  // the screen is back as it was
}

// The office's files are CP850; the viewer of a UTF-8 terminal gets a UTF-8 copy of the same name.
TEST_F(TextViewTest, ViewerCommandRunsOnAUtf8CopyOfTheFile) {
  std::ofstream(folder_ / "LISMODEL.TXT", std::ios::binary) << "ESPA\xA5" "A\r\n";
  const auto marker = folder_ / "viewed";
  const auto script = folder_ / "viewer.sh";
  // The script copies the file it is given to marker and then appends that file's base name, so
  // both the content and the name the viewer received are recorded.
  std::ofstream(script) << "#!/bin/sh\ncp \"$1\" " << marker.string() << "\nbasename \"$1\" >> "
                        << marker.string() << "\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  vars().set("MMEMDIRWIN", rt::padr(script.string(), 40));
  show_text_file("LISMODEL.TXT");
  EXPECT_EQ(testing_support::file_bytes(marker), "ESPAÑA\r\nLISMODEL.TXT\n");
  // The office's own file is left in CP850.
  EXPECT_EQ(testing_support::file_bytes(folder_ / "LISMODEL.TXT"), "ESPA\xA5" "A\r\n");
}

TEST_F(TextViewTest, MissingFileIsReported) {
  vars().set("MMEMDIRWIN", rt::padr("C:\\WINDOWS\\NOTEPAD", 40));
  show_text_file("NOEXISTE.TXT");
  EXPECT_NE(row(23).find("NOEXISTE.TXT"), std::string::npos);
}

}  // namespace
}  // namespace taxelia::testing
