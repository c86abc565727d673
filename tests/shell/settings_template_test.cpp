/*
 * Checks the edition's settings template two ways: settings_template() must define exactly the
 * thirteen MMEM names in the table below, each holding a value its check accepts, and
 * write_settings_template must produce a folder that load_settings turns into globals equal to the
 * template. The second test clears the globals before loading and again at the end, so no values
 * leak into other tests.
 */
#include "edition/settings_template.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "runtime/text/strings.h"
#include "shell/settings.h"

namespace taxelia {
namespace {

namespace fs = std::filesystem;

// True only for a text value equal to one of the listed strings; a number or any other type is
// refused before any comparison is made.
bool one_of(const rt::Value& v, std::initializer_list<const char*> allowed) {
  if (!v.is_text()) return false;
  for (const char* a : allowed)
    if (v.text() == a) return true;
  return false;
}

TEST(SettingsTemplate, DefinesEverySettingWithinItsAllowedValues) {
  const auto plus_minus = [](const rt::Value& v) { return one_of(v, {"+", "-"}); };
  const std::map<std::string, std::function<bool(const rt::Value&)>> allowed = {
      {"MMEMEJER", [](const rt::Value& v) { return one_of(v, {"22"}); }},
      {"MMEMTRIM", [](const rt::Value& v) { return one_of(v, {"1T", "2T", "3T", "4T"}); }},
      {"MMEMMES", [](const rt::Value& v) { return one_of(v, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12"}); }},
      {"MMEMSOCI", [](const rt::Value& v) { return one_of(v, {"1P", "2P", "3P"}); }},
      {"MMEMAVISO", [](const rt::Value& v) { return one_of(v, {"\a", ""}); }},
      {"MMEMCONFIR", plus_minus},
      {"MMEMCOLOR", plus_minus},
      {"MMEMCURSOR", [](const rt::Value& v) { return v.is_number() && v.number() >= 1 && v.number() <= 4; }},
      {"MMEMPAGINA", [](const rt::Value& v) { return v.is_number() && (v.number() == 72 || v.number() == 66); }},
      {"MMEMDOS", plus_minus},
      {"MMEMIMPWIN", plus_minus},
      {"MMEMDIRWIN", [](const rt::Value& v) { return v.is_text() && v.text().size() == 40 && !rt::is_blank(v.text()); }},
      {"MMEMDISTRI", [](const rt::Value& v) { return v.is_text(); }},
  };
  const rt::Variables vars = settings_template();
  std::vector<std::string> want;
  // std::map visits the names in sorted order, so want ends up sorted as well.
  for (const auto& [name, check] : allowed) {
    want.push_back(name);
    ASSERT_TRUE(vars.exists(name)) << name;
    EXPECT_TRUE(check(vars.get(name))) << name;
  }
  // The equality requires the template to hold no other names, and names_with_prefix with an empty
  // prefix to list them in the same sorted order.
  EXPECT_EQ(vars.names_with_prefix(""), want);
}

TEST(SettingsTemplate, BecomesTheSettingsOfANewOffice) {
  // mkdtemp fills in the XXXXXX of pattern in place, so after the call pattern is the path of the
  // new folder.
  std::string pattern = (fs::temp_directory_path() / "template.XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  std::string error;
  ASSERT_TRUE(write_settings_template(dir, error)) << error;
  rt::globals().clear();
  load_settings(dir);
  EXPECT_TRUE(fs::exists(dir / "LIQMEMOR.MEM"));
  const rt::Variables want = settings_template();
  for (const auto& name : want.names_with_prefix("")) EXPECT_EQ(rt::globals().get(name), want.get(name)) << name;
  // The template's viewer command differs from the start default, the NOTEPAD path seen in
  // settings_test, so this value can only have come from the written file.
  EXPECT_EQ(rt::alltrim(rt::globals().text("MMEMDIRWIN")), "less");
  rt::globals().clear();
  fs::remove_all(dir);
}

}  // namespace
}  // namespace taxelia
