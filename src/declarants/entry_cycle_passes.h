#pragma once
// The passes of one entry screen, shared by a declaration's screens and a list's line screen.
#include "declarants/entry_cycle.h"

namespace taxelia {

// Shows a screen's template (F_TITULO), with the screen's own title over the template's when it
// has one.
void show_screen_template(const EntryScreen& screen);

// Runs a screen from the pass MPASA names ("+" display, "-" editing) until the operator accepts
// it at "¿ CORRECTO ?" (true) or leaves it with Esc or "-" (false); "+" there runs an editing
// pass and sets `edited`. After an editing pass the electronic code of an earlier return is
// asked when `ask_code` and MNUMEROING is filled.
bool run_screen(const EntryScreen& screen, bool ask_code, bool& edited);

}  // namespace taxelia
