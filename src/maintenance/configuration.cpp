// "[3] Configuraciones": the working date of this run and the office settings of display,
// printing and keyboard. A change applies at once (sound, confirmation of entries, cursor
// shape, colours, with the screen drawn again) and is kept in the settings file when the
// operator accepts the screen.
#include <string>
#include <vector>

#include "maintenance/maintenance_options.h"
#include "maintenance/settings_screen.h"
#include "runtime/screen/console.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/colors.h"
#include "shell/screen_helpers.h"
#include "shell/title_screen.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

constexpr char kBell[] = "\a";

// The settings this screen sets, stored when it is accepted.
const std::vector<std::string> kSettings = {"MMEMPAGINA", "MMEMDOS", "MMEMAVISO", "MMEMCONFIR", "MMEMCURSOR",
                                            "MMEMCOLOR"};

// A revision that changed something takes effect at once; the screen is cleared and the menu
// background drawn and captured again in the colours now chosen.
bool apply(bool changed) {
  if (!changed) return false;
  auto& v = vars();
  v.set("MMEMPAGINA", v.number("MLONG"));
  v.set("MMEMAVISO", v.text("MSUENA") == "+" ? kBell : "");
  apply_console_settings();
  rt::console().screen().set_cursor_shape(static_cast<rt::CursorShape>(static_cast<int>(v.number("MCURSOR"))));
  if (!rt::console().has_colors()) v.set("MMEMCOLOR", "-");
  set_normal_colors();
  rt::console().screen().clear();
  draw_menu_frames();
  capture_menu_background();
  return true;
}

}  // namespace

void edit_configuration() {
  auto& v = vars();
  v.declare("MSUENA", v.text("MMEMAVISO").find(kBell) != std::string::npos ? "+" : "-");
  const bool accepted = run_settings_screen({
      .caption = " 4.3.- CONFIGURACIONES ",
      .labels = {{7, "Fecha de Trabajo   : "},
                 {9, "Tamaño de Página   :    (72/66)"},
                 {11, "Versión del D.O.S."},
                 {12, "anterior a la 3.3  :    (+/-)"},
                 {14, "Avisos Sonoros     :    (+/-)"},
                 {16, "Confirmar Entradas :    (+/-)"},
                 {18, "Tipo de Cursor     :    (1='_'/2='▄'/3='█'/4='▀')"},
                 {20, "Monitor en Color   :    (+/-)"}},
      .fields = {{7, "MFECHA", ""},
                 {9, "MLONG", "99", number_among("MLONG", {72, 66})},
                 {12, "MMEMDOS", "#", plus_or_minus("MMEMDOS")},
                 {14, "MSUENA", "#", plus_or_minus("MSUENA")},
                 {16, "MMEMCONFIR", "#", plus_or_minus("MMEMCONFIR")},
                 {18, "MCURSOR", "9", number_between("MCURSOR", 1, 4)},
                 {20, "MMEMCOLOR", "#", plus_or_minus("MMEMCOLOR")}},
      .after_pass = apply,
  });
  v.erase("MSUENA");
  if (!accepted) return;
  v.set("MMEMCURSOR", v.number("MCURSOR"));
  store_settings(kSettings);
}

}  // namespace taxelia
