#pragma once
// What the declarant's own screens (the cover data and the regime) share: their fixed text
// from LIQTEXTO, the display pass and editing pass ending at "¿ CORRECTO ?", and the "." key
// of a line that may only skip what is complete.
#include <functional>
#include <string_view>

namespace taxelia {

// Shows the lines of the screen template `key` ("1 ", "2 ") of LIQTEXTO on rows 5..21 from
// column 1: the records after the title and the hidden line. The selected area is kept.
void show_screen_template(std::string_view key);

// Runs the screen's groups (a display pass while MPASA is "+", an editing pass while it is
// "-") with Esc leaving the screen, then asks "¿ CORRECTO ?" with " +-": "+" sets MPASA to
// "-" and runs the groups again. True when the operator accepted with a blank answer; false
// when Esc (MOPCION "-") or "-" left the screen.
bool read_declarant_screen(const std::function<void()>& groups);

// Binds "." for the field being entered (call it from the field's pre-condition, after
// F_WHEN): it skips the rest of the group (F_SALTO) only when `complete` holds for what the
// group leaves behind; otherwise it rings the bell and the cursor stays.
void bind_guarded_skip(std::function<bool()> complete);

}  // namespace taxelia
