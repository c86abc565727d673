#include "declarants/entry_cycle.h"

#include "declarants/entry_cycle_routines.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/colors.h"
#include "shell/locking.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
bool operator_left() { return vars().text("MOPCION") == "-"; }

void show_template(const EntryScreen& screen) {
  F_TITULO(screen.template_key, screen.option);
  if (screen.title.empty()) return;
  set_title_colors();
  rt::console().screen().write(3, 8, screen.title);
  set_normal_colors();
}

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

// Display pass, then editing passes for as long as the operator revises. False when the
// operator left; `edited` tells whether an editing pass ran.
bool run_screen(const EntryScreen& screen, bool asks_code, bool& edited) {
  for (;;) {
    run_pass(screen);
    if (operator_left()) return false;
    if (editing_pass()) {
      if (asks_code && !rt::is_blank(vars().text("MNUMEROING"))) F_CODIELE();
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

void save(const DeclarationEntry& entry) {
  auto& v = vars();
  const auto recno = lock_declaration(entry.period, entry.model, static_cast<int>(v.number("MNUMERO")),
                                      static_cast<std::uint32_t>(v.number("MREGIS")));
  v.set("MREGIS", static_cast<double>(recno));
  rt::Table& table = areas().current();
  store_working_copies(table, entry.renamed);
  if (entry.on_save) entry.on_save(table);
  flush_if_asked();
}

}  // namespace

EntryResult run_declaration(const DeclarationEntry& entry) {
  auto& v = vars();
  v.set("MOPCION", " ");
  v.set("MMODELO", entry.model);
  v.set("MPERIODO", entry.period);
  show_template(entry.screens.front());

  areas().select(entry.area);
  rt::Table& table = areas().current();
  const std::string key = declaration_key(entry.period, entry.model, static_cast<int>(v.number("MNUMERO")));
  v.set("MREGIS", static_cast<double>(find_declaration(table, key)));
  load_working_copies(table, entry.renamed);
  if (entry.on_load) entry.on_load();

  bool edited = false;
  for (std::size_t i = 0; i < entry.screens.size(); ++i) {
    const EntryScreen& screen = entry.screens[i];
    if (screen.applies && !screen.applies()) {
      if (i > 0 && screen.template_key == "NO") skip_template();
      continue;
    }
    if (i > 0) show_template(screen);
    v.set("MPASA", "+");
    const bool last = i + 1 == entry.screens.size();
    if (!run_screen(screen, last && entry.asks_electronic_code, edited)) return EntryResult::Left;
  }
  if (rt::is_blank(v.text("MNUMEROING"))) v.set("MCODIGOELE", std::string(16, ' '));
  if (!edited && !(entry.save_unedited && entry.save_unedited())) return EntryResult::Unchanged;

  save(entry);
  if (entry.after_save) entry.after_save();
  F_ACABA1();
  return EntryResult::Saved;
}

}  // namespace taxelia
