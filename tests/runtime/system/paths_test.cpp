/*
 * Checks how DOS-style names map onto an installation whose working folder is ROOT/TAXEL22:
 * dos_path resolves names, matching existing folders and files whatever their case, creation_path
 * gives the name a new file gets, and find_in looks a relative name up under a given folder. The
 * folder settings are global, so SetUp sets them before each test, and a RememberedFolders object,
 * while it lives, keeps the folders it has found. Names that leave the root or name nothing throw
 * PathError.
 */
#include "runtime/system/paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/temp_folder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// An installation: ROOT/TAXEL22 is the working folder.
class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = temp_.path();
    work_ = root_ / "TAXEL22";
    fs::create_directories(work_);
    set_working_folder(work_);
    // Empty root and diskette folders fall back to the working folder's parent and that parent's
    // DISKETTE folder.
    set_root_folder({});
    set_diskette_folder({});
  }
  void TearDown() override {
    set_working_folder(fs::current_path());
    set_diskette_folder({});
  }
  void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream{file};
  }

  testing_support::TempFolder temp_{"paths"};
  fs::path root_, work_;
};

TEST_F(PathsTest, FoldersDefaultToTheWorkingFolderAndItsParent) {
  EXPECT_EQ(working_folder(), work_);
  EXPECT_EQ(root_folder(), root_);
  EXPECT_EQ(diskette_folder(), root_ / "DISKETTE");
  // A trailing slash on the working folder does not change the parent taken as root.
  set_working_folder(work_.string() + "/");
  EXPECT_EQ(root_folder(), root_);
  set_root_folder(root_ / "otra");
  EXPECT_EQ(root_folder(), root_ / "otra");
  set_diskette_folder(root_ / "disco");
  EXPECT_EQ(diskette_folder(), root_ / "disco");
}

TEST_F(PathsTest, DosNamesMapOntoTheInstallation) {
  // A leading backslash or slash starts at the root and a bare name at the working folder; A: maps
  // to the diskette folder and C: to the root, with surrounding blanks, a trailing dot and a
  // trailing backslash dropped.
  const struct {
    const char* name;
    fs::path want;
  } cases[] = {
      {"\\AEAT\\303\\303221T.005", root_ / "AEAT/303/303221T.005"},
      {"\\TAXEL22\\BOE347\\x", root_ / "TAXEL22/BOE347/x"},
      {"/AEAT/349/3492201.005", root_ / "AEAT/349/3492201.005"},
      {"LIQEMPRE.DBF", work_ / "LIQEMPRE.DBF"},
      {".\\PDF\\ERROR.TXT", work_ / "PDF/ERROR.TXT"},
      {"  LISMODEL.TXT  ", work_ / "LISMODEL.TXT"},
      {"A:CE2022.        ", root_ / "DISKETTE/CE2022"},
      {"a:\\CARATULA", root_ / "DISKETTE/CARATULA"},
      {"C:\\TAXEL21\\LIQEMPRE.DBF", root_ / "TAXEL21/LIQEMPRE.DBF"},
      {"\\TAXEL21\\", root_ / "TAXEL21"},
  };
  for (const auto& c : cases) EXPECT_EQ(dos_path(c.name), c.want) << c.name;
}

TEST_F(PathsTest, ExistingNamesAreFoundWhateverTheirCase) {
  touch(root_ / "aeat/303/old.005");
  touch(work_ / "liqempre.dbf");
  touch(root_ / "taxel21/Liqempre.Dbf");
  touch(root_ / "taxel21/LIQEMPRE.DBF");  // the exact name wins over another spelling
  // No 303 folder exists under aeat, so the found aeat keeps its spelling and the missing parts
  // keep the spelling given.
  EXPECT_EQ(dos_path("\\AEAT\\303\\303221T.005"), root_ / "aeat/303/303221T.005");
  EXPECT_EQ(dos_path("LIQEMPRE.DBF"), work_ / "liqempre.dbf");
  EXPECT_EQ(dos_path("\\TAXEL21\\LIQEMPRE.DBF"), root_ / "taxel21/LIQEMPRE.DBF");
  EXPECT_EQ(dos_path("\\TAXEL21\\liqempre.dbf"), root_ / "taxel21/LIQEMPRE.DBF");
  EXPECT_EQ(dos_path("\\AEAT\\NUEVA\\X.TXT"), root_ / "aeat/NUEVA/X.TXT");
  // find_in matches each part of the relative name the same way, so Taxel22 finds TAXEL22.
  EXPECT_EQ(find_in(root_, "Taxel22/LIQEMPRE.dbf"), work_ / "liqempre.dbf");
}

// A file the system creates gets its upper-case name in folders found whatever their case,
// even beside another spelling of it; a missing folder keeps the name given.
TEST_F(PathsTest, CreatedFilesGetUpperCaseNamesInFoldersFoundWhateverTheirCase) {
  touch(root_ / "aeat/111/111221t.004");
  EXPECT_EQ(creation_path("\\AEAT\\111\\111221T.005"), root_ / "aeat/111/111221T.005");
  // A found folder keeps its spelling but the file name is upper-cased, even beside an existing
  // lower-case file of that name.
  EXPECT_EQ(creation_path("\\aeat\\111\\111221t.004"), root_ / "aeat/111/111221T.004");
  EXPECT_EQ(creation_path("Listado.prn"), work_ / "LISTADO.PRN");
  EXPECT_EQ(creation_path("\\AEAT\\Nueva\\x.txt"), root_ / "aeat/Nueva/X.TXT");
  EXPECT_EQ(creation_path("A:CE2022."), root_ / "DISKETTE/CE2022");
  EXPECT_THROW((void)creation_path("\\AEAT\\..\\..\\x"), PathError);
}

// A batch looks its folders up once: what it found stays while it runs, a folder it did not
// find is looked for again, and once it ends every name is looked up afresh.
TEST_F(PathsTest, RememberedFoldersAreLookedUpOnceWhileRemembered) {
  touch(root_ / "aeat/111/111221t.004");
  {
    const RememberedFolders batch;
    EXPECT_EQ(creation_path("\\AEAT\\111\\111221T.005"), root_ / "aeat/111/111221T.005");
    EXPECT_EQ(dos_path("\\AEAT\\111\\111221t.004"), root_ / "aeat/111/111221t.004");
    EXPECT_EQ(creation_path("\\AEAT\\303\\303221T.005"), root_ / "aeat/303/303221T.005");
    // After the rename, and once Aeat/303 is made, the remembered aeat/111 is still given, while
    // 303, not found earlier, is looked for again and found under Aeat.
    fs::rename(root_ / "aeat", root_ / "Aeat");
    touch(root_ / "Aeat/303/x");
    EXPECT_EQ(creation_path("\\AEAT\\111\\111221T.006"), root_ / "aeat/111/111221T.006") << "remembered";
    EXPECT_EQ(creation_path("\\AEAT\\303\\303221T.006"), root_ / "Aeat/303/303221T.006") << "looked for again";
    EXPECT_THROW((void)creation_path("\\AEAT\\..\\x"), PathError);
  }
  // With the batch object destroyed, the next lookup sees the renamed folder.
  EXPECT_EQ(creation_path("\\AEAT\\111\\111221T.007"), root_ / "Aeat/111/111221T.007");
}

TEST_F(PathsTest, NamesThatLeaveTheRootOrNameNothingAreRefused) {
  // B:X is refused though the A: and C: drives are accepted.
  for (const char* name : {"..\\TAXEL21\\LIQEMPRE.DBF", "\\AEAT\\..\\..\\etc\\passwd", "A:..\\x", "B:X", "   "}) {
    try {
      (void)dos_path(name);
      ADD_FAILURE() << name << " was accepted";
    } catch (const PathError& e) {
      // The message names the refused name, except for the blank one.
      if (std::string(name) != "   ") {
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_THROW((void)find_in(work_, "PDF/../../x"), PathError);
}

}  // namespace
}  // namespace rt
