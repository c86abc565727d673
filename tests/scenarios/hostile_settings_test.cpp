// A settings file never keeps an office from starting: each setting of each wrong type, each
// setting missing, each value that is no period (or cursor shape, or page length), each other
// program's variable, and the same through a replacement LIQMEMOR.POS. The program says what it
// did on the message row, naming the file and the variable, and reaches the main menu with
// every setting of its type; a variable that is not a setting is never written back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edition/settings_template.h"
#include "runtime/keys/keys.h"
#include "runtime/memfile/memfile.h"
#include "runtime/value/variables.h"
#include "support/scenario.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

struct Hostile {
  std::string what;
  std::function<void(rt::Variables&)> change;
  std::string named;  // the variable the notice names; "" when no notice is due
  const char* file = "LIQMEMOR.MEM";
};

// A value of each type other than the setting's own.
std::vector<rt::Value> other_types(const rt::Value& value) {
  std::vector<rt::Value> out;
  for (const rt::Value& v : {rt::Value("7"), rt::Value(7), rt::Value(rt::Date{2459581}), rt::Value(true)})
    if (v.type() != value.type()) out.push_back(v);
  return out;
}

// Each setting of each type other than its own.
std::vector<Hostile> wrong_types() {
  std::vector<Hostile> cases;
  const rt::Variables reference = settings_template();
  for (const std::string& name : reference.names_with_prefix("MMEM"))
    for (const rt::Value& wrong : other_types(reference.get(name)))
      cases.push_back({name + " as " + rt::type_name(wrong.type()), [name, wrong](rt::Variables& v) { v.declare(name, wrong); }, name});
  cases.push_back({"replacement with MMEMEJER a number", [](rt::Variables& v) { v.declare("MMEMEJER", 22); }, "MMEMEJER",
                   "LIQMEMOR.POS"});
  return cases;
}

// Each setting missing, and each value no setting takes.
std::vector<Hostile> missing_or_impossible() {
  std::vector<Hostile> cases;
  const rt::Variables reference = settings_template();
  for (const std::string& name : reference.names_with_prefix("MMEM")) {
    // The year is always the edition's, and three settings have start values of their own.
    const bool defaulted = name == "MMEMEJER" || name == "MMEMIMPWIN" || name == "MMEMDIRWIN" || name == "MMEMDOS";
    cases.push_back({name + " missing", [name](rt::Variables& v) { v.erase(name); }, defaulted ? "" : name});
  }
  for (const auto& [name, value] : std::vector<std::pair<std::string, rt::Value>>{
           {"MMEMTRIM", "5T"}, {"MMEMSOCI", "4P"}, {"MMEMMES", "13"}, {"MMEMMES", "1"}, {"MMEMCURSOR", 9}, {"MMEMPAGINA", 70}})
    cases.push_back({name + " not a value it takes", [name, value](rt::Variables& v) { v.declare(name, value); }, name});
  return cases;
}

// Each variable of the program's that an older edition or another workstation left in the file.
std::vector<Hostile> foreign_variables() {
  std::vector<Hostile> cases;
  for (const auto& [name, value] : std::vector<std::pair<std::string, rt::Value>>{
           {"MLONG", "72"}, {"MNUMERO", "UNO"}, {"MMENSAJE", 3}, {"MFECHA", "01-01-22"}, {"MCURSOR", "X"},
           {"MOPCION", 5}, {"MPERINI", true}, {"MMENUMODEL", 1}, {"MREGIS", "0"}})
    cases.push_back({"foreign " + name, [name, value](rt::Variables& v) { v.declare(name, value); }, name});
  return cases;
}

void expect_notice_and_running_program(const std::vector<Hostile>& cases) {
  for (const Hostile& c : cases) {
    Scenario s;
    rt::Variables file = settings_template();
    c.change(file);
    std::string error;
    // Written as another program would: every variable, not only the settings.
    ASSERT_TRUE(rt::save_memfile(s.folder() / c.file, file, "", error)) << error;
    std::string first_said;
    bool at_menu = false;
    s.then([&] { first_said = Scenario::row(23); });
    for (int i = 0; i < 4; ++i) s.press(kEnter);
    s.then([&] { at_menu = Scenario::row(3).find(" MENU DE TAXELIA-22 ") != std::string::npos; });
    EXPECT_NO_THROW((void)s.run()) << c.what;
    EXPECT_TRUE(at_menu) << c.what;
    if (c.named.empty()) {
      EXPECT_NE(first_said.find("Pulse cualquier tecla"), std::string::npos) << c.what << ": " << first_said;
    } else {
      EXPECT_NE(first_said.find("LIQMEMOR.MEM"), std::string::npos) << c.what << ": " << first_said;
      EXPECT_NE(first_said.find(c.named), std::string::npos) << c.what << ": " << first_said;
    }
    const rt::Variables reference = settings_template();
    for (const std::string& name : reference.names_with_prefix("MMEM"))
      EXPECT_EQ(rt::globals().get(name).type(), reference.get(name).type()) << c.what << ": " << name;
    EXPECT_EQ(rt::globals().text("MMEMEJER"), "22") << c.what;
  }
}

TEST(HostileSettings, ASettingOfAWrongTypeEndsInANoticeAndARunningProgram) {
  expect_notice_and_running_program(wrong_types());
}

TEST(HostileSettings, AMissingSettingOrOneNoSettingTakesEndsInANoticeAndARunningProgram) {
  expect_notice_and_running_program(missing_or_impossible());
}

TEST(HostileSettings, AnotherProgramsVariableEndsInANoticeAndARunningProgram) {
  expect_notice_and_running_program(foreign_variables());
}

TEST(HostileSettings, AVariableThatIsNoSettingIsNeverWrittenBack) {
  Scenario s;
  rt::Variables file = settings_template();
  file.declare("MNUMERO", "UNO");
  std::string error;
  ASSERT_TRUE(rt::save_memfile(s.folder() / "LIQMEMOR.MEM", file, "", error)) << error;
  // The distributor line edited on the title screen stores the settings.
  s.press(kEnter).press(rt::key::kIns).type("GESTORIA").press(kEnter);
  (void)s.run();
  rt::Variables stored;
  ASSERT_TRUE(rt::restore_memfile(s.folder() / "LIQMEMOR.MEM", stored, error)) << error;
  EXPECT_EQ(stored.text("MMEMDISTRI").substr(0, 8), "GESTORIA");
  EXPECT_FALSE(stored.exists("MNUMERO"));
}

}  // namespace
}  // namespace taxelia::testing
