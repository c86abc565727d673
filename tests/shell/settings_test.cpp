/*
 * Exercises load_settings and save_settings against a temporary folder. It checks which LIQMEMOR
 * files (.MEM, .RES, .POS, .NEG, .BAD) end up where at start-up, how file values combine with the
 * defaults in the globals, what stops the start, and how a save merges with changes made by
 * another workstation. The fixture clears the globals before and after each test. put writes a
 * small memfile whose MMEMTRIM tells which file was loaded and whose MMEMEJER is 21, so each test
 * can see that load_settings replaces the year with 22.
 */
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "edition/settings_template.h"
#include "runtime/memfile/memfile.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = temp_.path();
    // load_settings writes into the process-wide globals, so each test starts with none.
    rt::globals().clear();
  }
  void TearDown() override {
    rt::globals().clear();
  }

  // A settings file whose quarter tells which file it was.
  void put(const std::string& name, const char* quarter) {
    rt::Variables vars;
    vars.declare("MMEMTRIM", quarter);
    vars.declare("MMEMEJER", "21");
    std::string error;
    // ASSERT_TRUE inside a void helper returns only from put, so after a failed write the calling
    // test still goes on.
    ASSERT_TRUE(rt::save_memfile(dir_ / name, vars, "MMEM", error)) << error;
  }
  rt::Variables read(const std::string& name) const {
    rt::Variables vars;
    std::string error;
    // EXPECT rather than ASSERT because the function returns a value; after a failed restore the
    // caller gets an empty set of variables.
    EXPECT_TRUE(rt::restore_memfile(dir_ / name, vars, error)) << error;
    return vars;
  }
  std::set<std::string> files() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
    return names;
  }

  testing_support::TempFolder temp_{"settings"};
  fs::path dir_;
};

TEST_F(SettingsTest, StartUpMovesTemplateAndReplacementIntoPlace) {
  const char* mem = "LIQMEMOR.MEM";
  const char* res = "LIQMEMOR.RES";
  const char* pos = "LIQMEMOR.POS";
  const char* neg = "LIQMEMOR.NEG";
  // Each case writes the files in before, loads, then checks the quarter in use, the exact set of
  // files left and, where a replacement happened, the quarter the displaced settings kept in .NEG.
  const struct {
    const char* what;
    std::vector<std::pair<const char*, const char*>> before;  // file, its quarter
    const char* quarter;                                      // the settings in use
    std::set<std::string> after;
    const char* old_quarter;  // kept in LIQMEMOR.NEG, if any
  } cases[] = {
      {"first start", {{res, "1T"}}, "1T", {mem}, nullptr},
      {"template not needed", {{mem, "2T"}, {res, "1T"}}, "2T", {mem, res}, nullptr},
      {"replacement", {{mem, "2T"}, {pos, "3T"}}, "3T", {mem, neg}, "2T"},
      {"replacement blocked by an old .NEG", {{mem, "2T"}, {pos, "3T"}, {neg, "4T"}}, "2T", {mem, pos, neg}, "4T"},
      {"replacement alone", {{pos, "3T"}}, "3T", {mem}, nullptr},
      {"template, then replacement", {{res, "1T"}, {pos, "3T"}}, "3T", {mem, neg}, "1T"},
      {"lower-case template", {{"liqmemor.res", "1T"}}, "1T", {mem}, nullptr},
      {"lower-case settings", {{"liqmemor.mem", "2T"}, {res, "1T"}}, "2T", {"liqmemor.mem", res}, nullptr},
  };
  // Every case removes all its files at the end, so the next case starts from an empty folder.
  for (const auto& c : cases) {
    for (const auto& [file, quarter] : c.before) put(file, quarter);
    // Cleared again so that a value left by the previous case cannot pass for one loaded now.
    rt::globals().clear();
    ASSERT_NO_THROW(load_settings(dir_)) << c.what;
    EXPECT_EQ(rt::globals().text("MMEMTRIM"), c.quarter) << c.what;
    EXPECT_EQ(rt::globals().text("MMEMEJER"), "22") << c.what << ": the file's year 21 is overridden";
    // By the cases: a lone .RES becomes .MEM, but is left untouched when a .MEM exists. A .POS
    // replaces .MEM, which is renamed .NEG, unless a .NEG is already there; then nothing moves and
    // the old .MEM stays in use. A .RES is applied first and then replaced by a .POS. Lower-case
    // names are found, and a lower-case .MEM keeps its name.
    EXPECT_EQ(files(), c.after) << c.what;
    if (c.old_quarter != nullptr) {
      EXPECT_EQ(read(neg).text("MMEMTRIM"), c.old_quarter) << c.what;
    }
    for (const auto& file : files()) fs::remove(dir_ / file);
  }
}

// Defaults fill every setting the file lacks (this file has only MMEMTRIM and MMEMEJER), and an
// unrelated global such as MOPCION survives the load.
TEST_F(SettingsTest, FileValuesOverrideTheDefaultsAndAddToTheGlobals) {
  put("LIQMEMOR.MEM", "4T");
  rt::globals().declare("MOPCION", " ");
  load_settings(dir_);
  auto& g = rt::globals();
  EXPECT_EQ(g.text("MMEMIMPWIN"), "+");
  EXPECT_EQ(g.text("MMEMDIRWIN"), rt::padr("C:\\WINDOWS\\NOTEPAD", 40));
  EXPECT_EQ(g.text("MMEMDOS"), "+");
  EXPECT_EQ(g.text("MOPCION"), " ");

  rt::Variables file;
  file.declare("MMEMDOS", "-");
  file.declare("MMEMDIRWIN", rt::padr("less", 40));
  std::string error;
  // Rewriting the file with only MMEMDOS and MMEMDIRWIN shows that a second load replaces those
  // two and leaves MMEMIMPWIN at its default.
  ASSERT_TRUE(rt::save_memfile(dir_ / "LIQMEMOR.MEM", file, "MMEM", error));
  load_settings(dir_);
  EXPECT_EQ(g.text("MMEMDOS"), "-");
  EXPECT_EQ(g.text("MMEMDIRWIN"), rt::padr("less", 40));
  EXPECT_EQ(g.text("MMEMIMPWIN"), "+");
}

// An empty folder raises SettingsError naming both LIQMEMOR.MEM and LIQMEMOR.RES and the folder; a
// .MEM that is not a memfile raises one that mentions damage.
TEST_F(SettingsTest, MissingOrDamagedSettingsStopTheStart) {
  try {
    load_settings(dir_);
    ADD_FAILURE() << "an empty folder was accepted";
  } catch (const SettingsError& e) {
    const std::string message = e.what();
    for (const std::string& part : {std::string("LIQMEMOR.MEM"), std::string("LIQMEMOR.RES"), dir_.string()})
      EXPECT_NE(message.find(part), std::string::npos) << message;
  }
  std::ofstream(dir_ / "LIQMEMOR.MEM") << "no es un fichero de variables";
  rt::globals().declare("MMEMTRIM", "2T");
  try {
    load_settings(dir_);
    ADD_FAILURE() << "a damaged file was accepted";
  } catch (const SettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("damaged"), std::string::npos) << e.what();
  }
  // The failed load leaves the globals as they were, including the MMEMTRIM declared just before
  // it.
  EXPECT_EQ(rt::globals().text("MMEMTRIM"), "2T");
}

// A setting missing from the file, or stored with another type, would stop the program the
// first time a screen reads it: it takes the edition's value, and the operator is told which.
TEST_F(SettingsTest, ASettingMissingOrOfAnotherTypeTakesTheEditionsValueWithANotice) {
  // Starts from the full template so that only the five edits below can produce notices.
  rt::Variables file = settings_template();
  file.declare("MMEMPAGINA", "66");   // text where a number belongs
  file.declare("MMEMCOLOR", 1);       // a number where a text belongs
  file.erase("MMEMCURSOR");       // missing
  file.erase("MMEMDOS");          // missing, but has its start default
  file.declare("MMEMDIRWIN", true);   // wrong type: the start default, not the template's
  std::string error;
  ASSERT_TRUE(rt::save_memfile(dir_ / "LIQMEMOR.MEM", file, "MMEM", error)) << error;

  const std::vector<std::string> notices = load_settings(dir_);
  const rt::Variables& g = rt::globals();
  EXPECT_EQ(g.number("MMEMPAGINA"), 72);
  EXPECT_EQ(g.text("MMEMCOLOR"), "+");
  EXPECT_EQ(g.number("MMEMCURSOR"), 1);
  EXPECT_EQ(g.text("MMEMDOS"), "+");
  EXPECT_EQ(g.text("MMEMDIRWIN"), rt::padr("C:\\WINDOWS\\NOTEPAD", 40));
  // MMEMDOS gives no notice because it is covered by its start default. The four notices come in
  // name order, each naming the file, the setting and both types.
  EXPECT_EQ(notices, (std::vector<std::string>{
                         "LIQMEMOR.MEM: MMEMCOLOR is number, not text; the edition's value is used",
                         "LIQMEMOR.MEM: no MMEMCURSOR; the edition's value is used",
                         "LIQMEMOR.MEM: MMEMDIRWIN is logical, not text; the edition's value is used",
                         "LIQMEMOR.MEM: MMEMPAGINA is text, not number; the edition's value is used",
                     }));
  for (const auto& notice : notices) EXPECT_LE(notice.size(), 75u) << "fits the message row: " << notice;
  EXPECT_EQ(read("LIQMEMOR.MEM").text("MMEMPAGINA"), "66") << "the file is not rewritten at start-up";
}

// A damaged replacement must not push the good settings aside.
TEST_F(SettingsTest, ADamagedReplacementIsSetAsideAndTheSettingsStay) {
  // With no .BAD in the way, the damaged .POS is renamed .BAD; with one already there, it stays as
  // .POS. Either way .MEM keeps its bytes and its quarter 2T, and the first notice names
  // LIQMEMOR.POS.
  const struct {
    const char* what;
    bool bad_taken;  // an older LIQMEMOR.BAD is in the way
    std::set<std::string> after;
  } cases[] = {
      {"set aside", false, {"LIQMEMOR.MEM", "LIQMEMOR.BAD"}},
      {"left where it is", true, {"LIQMEMOR.MEM", "LIQMEMOR.POS", "LIQMEMOR.BAD"}},
  };
  for (const auto& c : cases) {
    put("LIQMEMOR.MEM", "2T");
    // Raw bytes of .MEM taken before the load, to show afterwards that the load did not rewrite
    // it.
    const std::string mem = testing_support::file_bytes(dir_ / "LIQMEMOR.MEM");
    std::ofstream(dir_ / "LIQMEMOR.POS") << "\x01" "dañado";
    if (c.bad_taken) std::ofstream(dir_ / "LIQMEMOR.BAD") << "anterior";
    rt::globals().clear();
    const std::vector<std::string> notices = load_settings(dir_);
    EXPECT_EQ(rt::globals().text("MMEMTRIM"), "2T") << c.what;
    EXPECT_EQ(testing_support::file_bytes(dir_ / "LIQMEMOR.MEM"), mem) << c.what;
    EXPECT_EQ(files(), c.after) << c.what;
    ASSERT_FALSE(notices.empty()) << c.what;
    EXPECT_NE(notices.front().find("LIQMEMOR.POS"), std::string::npos) << notices.front();
    for (const auto& file : files()) fs::remove(dir_ / file);
  }
}

TEST_F(SettingsTest, SaveKeepsAnotherWorkstationsChanges) {
  put("LIQMEMOR.MEM", "1T");
  load_settings(dir_);

  // Another workstation changes the period meanwhile.
  rt::Variables other = read("LIQMEMOR.MEM");
  // Only MMEMTRIM is passed to update_memfile, standing for another workstation changing one value
  // after this one has loaded.
  other.set("MMEMTRIM", "2T");
  std::string error;
  ASSERT_TRUE(rt::update_memfile(dir_ / "LIQMEMOR.MEM", other, "MMEM", {"MMEMTRIM"}, error)) << error;

  rt::globals().set("MMEMDISTRI", "GESTORIA LOPEZ");
  // An empty string means success. The save writes the listed names and merges with the file, so
  // the other workstation's 2T survives and settings missing from the file are added.
  EXPECT_EQ(save_settings({"MMEMDISTRI"}, dir_), "");
  const rt::Variables saved = read("LIQMEMOR.MEM");
  EXPECT_EQ(saved.text("MMEMTRIM"), "2T");
  EXPECT_EQ(saved.text("MMEMDISTRI"), "GESTORIA LOPEZ");
  EXPECT_EQ(saved.text("MMEMIMPWIN"), "+");  // not in the file before: added
  EXPECT_EQ(rt::globals().text("MMEMTRIM"), "1T") << "this workstation keeps its values until its next start";

  // A folder that does not exist gives a non-empty error text rather than an exception.
  EXPECT_NE(save_settings({"MMEMDISTRI"}, dir_ / "NOHAY"), "");
}

}  // namespace
}  // namespace taxelia
