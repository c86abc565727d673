#pragma once
// The screens that edit settings (configuration, change of period): labels at column 21 and
// fields at column 42 under a caption, first only shown, then "¿ CORRECTO ?  [ ]  [+] Revisar"
// asked until the operator accepts what is shown with a blank answer; "+" lets the fields be
// revised. A value a field does not accept rings the bell, says on the message row what the
// field accepts and keeps the cursor there. Esc, at the question or in a field, leaves the
// screen with everything as it was before it.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "shell/screen_helpers.h"

namespace taxelia {

struct SettingLabel {
  int row;
  const char* text;  // UTF-8
};

struct SettingField {
  int row;
  const char* var;
  const char* picture;
  Condition valid{};  // empty: any value
};

struct SettingsScreen {
  const char* caption;
  std::vector<SettingLabel> labels;
  std::vector<SettingField> fields;
  // Runs after the first showing (with false) and after every revision (with whether it changed
  // anything); true when it cleared the screen, which is then drawn again.
  std::function<bool(bool changed)> after_pass;
};

// True when the operator accepted what is shown; false when left with Esc.
[[nodiscard]] bool run_settings_screen(const SettingsScreen& screen);

// Keeps the named settings in the settings file with this workstation's values (the others as
// the file holds them); when the file cannot be written the operator is told why.
void store_settings(const std::vector<std::string>& names);

// Validations of the setting fields.
Condition number_between(std::string var, int low, int high);
Condition number_among(std::string var, std::initializer_list<int> values);
Condition plus_or_minus(std::string var);

}  // namespace taxelia
