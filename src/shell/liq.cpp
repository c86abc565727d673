#include "shell/liq.h"

#include <string>
#include <vector>

#include "runtime/form/getlist.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/interrupt.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/printer/printer.h"
#include "runtime/system/command.h"
#include "runtime/system/exit.h"
#include "runtime/system/paths.h"
#include "runtime/text/cp850.h"
#include "runtime/value/date.h"
#include "runtime/value/variables.h"
#include "shell/app_state.h"
#include "shell/colors.h"
#include "shell/holdings.h"
#include "shell/locking.h"
#include "shell/menus.h"
#include "shell/migration.h"
#include "shell/screen_helpers.h"
#include "shell/settings.h"
#include "shell/table_check.h"
#include "shell/table_set.h"
#include "shell/program_globals.h"
#include "shell/title_screen.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// Run-time settings and a clean slate: date format and epoch, the working globals declared,
// no hot keys, no pending fields, a cleared screen.
void reset_runtime() {
  rt::set_date_format("dd-mm-yy");
  rt::set_date_epoch(1990);
  reset_program_state();
}

// The globals every routine relies on.
void set_work_globals() {
  vars().set("MMENSAJE", "");
  vars().set("MFECHA", rt::today());
  vars().set("MLONG", vars().number("MMEMPAGINA"));
  vars().set("MCURSOR", vars().number("MMEMCURSOR"));
  vars().set("MPERINI", rt::make_date(2021, 12, 31));
  vars().set("MPERFIN", rt::make_date(2022, 12, 31));
  vars().set("MNUMERO", 0);
}

void apply_cursor_shape() {
  const int shape = static_cast<int>(vars().number("MCURSOR"));
  rt::console().screen().set_cursor_shape(shape >= 1 && shape <= 4 ? static_cast<rt::CursorShape>(shape)
                                                                   : rt::CursorShape::Underline);
}

// External programs take the terminal while they run; print files use the office's names.
void connect_devices() {
  rt::set_command_hooks([] { rt::console().suspend(); }, [] { rt::console().resume(); });
  rt::printer().set_resolver([](std::string_view name) { return rt::creation_path(name); });
  rt::getlist().set_date_refusal(
      [] { warn(rt::cp("¡ FECHA INEXISTENTE !  Escriba un día del calendario (dd-mm-aa)")); });
}

void start_up() {
  reset_runtime();
  connect_devices();
  std::vector<std::string> notices = load_settings();
  apply_console_settings();
  if (!rt::console().has_colors()) vars().set("MMEMCOLOR", "-");
  set_normal_colors();

  init_screen_globals();
  draw_menu_frames();
  F_LIQTITUL();

  show_message("PROCESANDO . . .");
  rt::console().refresh();
  check_office_tables();
  migrate_edition();
  const std::vector<std::string> table_notices = open_table_set();
  notices.insert(notices.end(), table_notices.begin(), table_notices.end());
  set_work_globals();
  for (const std::string& notice : notices) {
    warn(notice);
    rt::console().inkey();
  }

  alert();
  show_message("Pulse cualquier tecla para continuar . . .");
  apply_cursor_shape();
  if (rt::console().inkey() == rt::key::kIns) F_DISTRIBU();

  rt::console().screen().clear();
  draw_menu_frames();
  capture_menu_background();
}

}  // namespace

int LIQ() {
  // Whatever way the run ends, every table is closed (and its locks released) first.
  struct CloseTables {
    ~CloseTables() { areas().close_all(); }
  } close_tables;
  try {
    start_up();
    main_menu();
    alert();
    show_message(rt::cp("Salida de TAXELIA-22. Gracias por su utilización"));
    rt::console().refresh();
    return 0;
  } catch (const rt::ProgramExit& exit) {
    return exit.code;
  } catch (const rt::Interrupted&) {
    // Give back what this workstation holds while the tables are still open; a print job or
    // file cut short is dropped, never printed or left as if complete.
    release_holdings();
    rt::printer().abandon();
    throw;
  }
}

}  // namespace taxelia
