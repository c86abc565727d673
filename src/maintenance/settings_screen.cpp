#include "maintenance/settings_screen.h"

#include <algorithm>
#include <vector>

#include "shell/prompts.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/settings.h"

namespace taxelia {
namespace {

constexpr int kLabelCol = 21;
constexpr int kFieldCol = 42;

bool accepted(bool ok, const std::string& what);

// In a revision every field's value, once accepted, clears what a refusal left on the message row.
void define_fields(const SettingsScreen& screen, bool editing) {
  for (const SettingField& field : screen.fields) {
    Condition valid = !editing ? Condition{} : field.valid ? field.valid : [] { return accepted(true, {}); };
    F_GET(field.row, kFieldCol, field.var, field.picture, {}, std::move(valid));
  }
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

// A value refused: the bell, what the field accepts on the message row, and the cursor stays
// in the field. An accepted value clears the row.
bool accepted(bool ok, const std::string& what) {
  if (ok) {
    clear_message();
    return true;
  }
  warn(rt::cp("¡ VALOR NO ADMITIDO !  Sólo se admite ") + what);
  return false;
}

// What a screen may change: its fields' variables and the settings, as they were.
rt::Variables values_before(const SettingsScreen& screen) {
  rt::Variables before;
  for (const SettingField& field : screen.fields) before.declare(field.var, rt::globals().get(field.var));
  for (const std::string& name : rt::globals().names_with_prefix("MMEM")) before.declare(name, rt::globals().get(name));
  return before;
}

void put_back(const rt::Variables& before) {
  for (const std::string& name : before.names_with_prefix("")) rt::globals().declare(name, before.get(name));
}

// Esc bound while the screen is on: it ends the question or the revision, noted in M_ULTIMA_T.
class EscLeaves {
 public:
  EscLeaves() { bind_key(rt::key::kEsc, F_SETVALID); }
  ~EscLeaves() { unbind_key(rt::key::kEsc); }
  EscLeaves(const EscLeaves&) = delete;
  EscLeaves& operator=(const EscLeaves&) = delete;
  static void arm() { rt::globals().set("M_ULTIMA_T", 0); }
  static bool pressed() { return rt::globals().number("M_ULTIMA_T") == rt::key::kEsc; }
};

}  // namespace

bool run_settings_screen(const SettingsScreen& screen) {
  const rt::Variables before = values_before(screen);
  draw(screen);
  if (screen.after_pass(false)) draw(screen);
  const EscLeaves esc;
  bool revised = false;
  for (;;) {
    EscLeaves::arm();
    const std::string answer = ask_answer(rt::cp("¿ CORRECTO ?  [ ]  [+] Revisar"), "MOPCION", " +", kAnswerCol, "#");
    if (EscLeaves::pressed()) break;
    if (answer != "+") return true;
    clear_message();
    define_fields(screen, true);
    const bool changed = rt::getlist().read();
    revised = revised || changed;
    if (EscLeaves::pressed()) break;
    if (screen.after_pass(changed)) draw(screen);
  }
  // Left with Esc: everything as it was before the screen, applied again when a revision had
  // changed it (the settings recomputed from the fields are then put back exactly).
  put_back(before);
  if (revised) {
    (void)screen.after_pass(true);
    put_back(before);
  }
  clear_message();
  return false;
}

void store_settings(const std::vector<std::string>& names) {
  if (const std::string error = save_settings(names); !error.empty()) {
    notice(error, kMessageCol);
  }
}

Condition number_between(std::string var, int low, int high) {
  const std::string what = low == high ? std::to_string(low) : "de " + std::to_string(low) + " a " + std::to_string(high);
  return [var = std::move(var), low, high, what] {
    const double value = rt::globals().number(var);
    return accepted(value >= low && value <= high, what);
  };
}

Condition number_among(std::string var, std::initializer_list<int> values) {
  std::string what;
  for (int v : values) what += (what.empty() ? "" : rt::cp(" ó ")) + std::to_string(v);
  return [var = std::move(var), accepted_values = std::vector<int>(values), what] {
    const double value = rt::globals().number(var);
    return accepted(std::find(accepted_values.begin(), accepted_values.end(), value) != accepted_values.end(), what);
  };
}

Condition plus_or_minus(std::string var) {
  return [var = std::move(var)] {
    const std::string& value = rt::globals().text(var);
    return accepted(value == "+" || value == "-", rt::cp("+ ó -"));
  };
}

}  // namespace taxelia
