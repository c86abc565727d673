#include "maintenance/settings_screen.h"

#include <algorithm>
#include <vector>

#include "shell/prompts.h"
#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/settings.h"

namespace taxelia {
namespace {

constexpr int kLabelCol = 21;
constexpr int kFieldCol = 42;

void define_fields(const SettingsScreen& screen, bool editing) {
  for (const SettingField& field : screen.fields)
    F_GET(field.row, kFieldCol, field.var, field.picture, {}, editing ? field.valid : Condition{});
}

// The caption and labels on the menu background, and the fields with their values, only shown.
void draw(const SettingsScreen& screen) {
  restore_menu_background();
  F_CENTRA(3, 1, 78, screen.caption);
  for (const SettingLabel& label : screen.labels)
    rt::console().screen().write(label.row, kLabelCol, rt::cp(label.text));
  define_fields(screen, false);
  rt::getlist().clear();
}

// A value refused: the bell, and the cursor stays in the field.
bool refused() {
  alert();
  return false;
}

}  // namespace

void run_settings_screen(const SettingsScreen& screen) {
  draw(screen);
  if (screen.after_pass(false)) draw(screen);
  while (ask_answer(rt::cp("¿ CORRECTO ?  [ ]  [+] Revisar"), "MOPCION", " +", kAnswerCol, "#") == "+") {
    clear_message();
    define_fields(screen, true);
    const bool changed = rt::getlist().read();
    if (screen.after_pass(changed)) draw(screen);
  }
}

void store_settings(const std::vector<std::string>& names) {
  if (const std::string error = save_settings(names); !error.empty()) {
    notice(error, kMessageCol);
  }
}

Condition number_between(std::string var, int low, int high) {
  return [var = std::move(var), low, high] {
    const double value = rt::globals().number(var);
    return (value >= low && value <= high) || refused();
  };
}

Condition number_among(std::string var, std::initializer_list<int> values) {
  return [var = std::move(var), accepted = std::vector<int>(values)] {
    const double value = rt::globals().number(var);
    return std::find(accepted.begin(), accepted.end(), value) != accepted.end() || refused();
  };
}

Condition plus_or_minus(std::string var) {
  return [var = std::move(var)] { return F_MENU(rt::globals().text(var), "+-"); };
}

}  // namespace taxelia
