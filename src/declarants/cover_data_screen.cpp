/*
 * Shared by the declarant screens: draws a template from the text table and loops display and
 * editing passes until the operator accepts or leaves. It also binds a "." key that skips only
 * completed groups.
 */
#include "declarants/cover_data_screen.h"

#include <string>

#include "declarants/entry_cycle_routines.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

}  // namespace

void show_screen_template(std::string_view key) {
  const int selected = areas().selected();
  areas().select("TEXTO");
  rt::Table& texts = areas().current();
  // A missing template draws nothing, and the previously selected area is restored either way.
  if (texts.seek(rt::Value(std::string(key)))) show_template_lines(texts);
  areas().select(selected);
}

bool read_declarant_screen(const std::function<void()>& groups) {
  for (;;) {
    bind_key(rt::key::kEsc, [](std::string_view) { F_ESCAPE(); });
    groups();
    // Esc is unbound once the groups end, so it is no longer bound while "¿ CORRECTO ?" is asked.
    unbind_key(rt::key::kEsc);
    if (vars().text("MOPCION") == "-") return false;
    if (!F_CORRECTO(" +-")) return false;
    if (vars().text("MOPCION") == " ") return true;
    vars().set("MPASA", "-");
  }
}

void bind_guarded_skip(std::function<bool()> complete) {
  rt::hot_keys().bind('.', [complete = std::move(complete)](std::string_view) {
    if (complete())
      F_SALTO();
    else
      alert();
  });
}

}  // namespace taxelia
