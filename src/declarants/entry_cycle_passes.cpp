#include "declarants/entry_cycle_passes.h"

#include "declarants/entry_cycle_routines.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/colors.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
bool operator_left() { return vars().text("MOPCION") == "-"; }

// One pass over a screen's groups: read in an editing pass, only shown in a display pass. Esc
// ends the pass through F_ESCAPE, after which the remaining groups are only shown.
void run_pass(const EntryScreen& screen) {
  bind_key(rt::key::kEsc, [](std::string_view) { F_ESCAPE(); });
  for (const FieldGroup& group : screen.groups) {
    if (group.applies && !group.applies()) continue;
    for (const EntryField& field : group.fields)
      F_GET(field.row, field.col, field.var, field.picture, field.when, field.valid);
    F_GRUPO();
    if (group.after) group.after();
  }
  if (screen.recompute && (!editing_pass() || screen.recompute_after == Recompute::EveryPass)) screen.recompute();
  // No field of the screen is read any more: its Esc, and the keys its fields' pre-conditions
  // may have left bound (calculator, skip), must not reach the prompts that follow.
  for (int k : {rt::key::kEsc, int{'+'}, int{'.'}}) unbind_key(k);
}

}  // namespace

void show_screen_template(const EntryScreen& screen) {
  F_TITULO(screen.template_key, screen.option);
  if (screen.title.empty()) return;
  set_title_colors();
  rt::console().screen().write(3, 8, screen.title);
  set_normal_colors();
}

bool run_screen(const EntryScreen& screen, bool ask_code, bool& edited) {
  for (;;) {
    run_pass(screen);
    if (operator_left()) return false;
    if (editing_pass()) {
      if (ask_code && !rt::is_blank(vars().text("MNUMEROING"))) F_CODIELE();
      if (screen.after_editing) screen.after_editing();
    }
    F_CORRECTO(" +-");
    const std::string answer = vars().text("MOPCION");
    if (answer == "-") return false;
    if (answer != "+") return true;
    vars().set("MPASA", "-");
    edited = true;
    if (screen.on_revise) screen.on_revise();
  }
}

}  // namespace taxelia
