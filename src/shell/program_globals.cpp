/*
 * Declares the program's working globals with typed first values, and rebuilds the run-time state
 * from them. The rebuild runs in this order: the variables are cleared, the template's settings
 * are declared again, then the globals, and then the keys, the pending read, the screen, the
 * printer and the screen globals are reset. Both functions write into the one shared variable
 * store returned by rt::globals().
 */
#include "shell/program_globals.h"

#include <string>

#include "edition/settings_template.h"
#include "runtime/form/getlist.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/printer/printer.h"
#include "runtime/screen/console.h"
#include "runtime/value/date.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
void declare_program_globals() {
  rt::Variables& v = rt::globals();
  // Texts: menu answers, the model and period worked on, messages, the declarant's letters,
  // prompts' answers and the batch's choices.
  for (const char* name :
       {"MOPCION", "MMODELO", "MMODEL", "MPERIODO", "MCLASE", "MMENSAJE", "MMARCO", "MBORRAR", "M_SALTO", "MPASA",
        "MCAMPOGET", "MMENUDECLA", "MNOMBRE", "MRETENCION", "MFRACCIONA", "MIVA", "MSOCIEDAD",
        "MINTERNET", "M_COPIA", "M_COPIA_P", "MCORRECTO", "M_DISCO", "MFIN", "MESTADO", "MTITULO", "MORDEN", "MACABAR",
        "MIMPRESO", "MCLAVE", "MAMBITO", "MPERCENOM", "MELIMINA", "MLOCATEXTO", "MLOCASIGUE", "MCODIGOELE"})
    v.declare(name, std::string());
  // Numbers: the declarant and its record, work areas, counters, the range and the record
  // column.
  for (const char* name : {"MNUMERO", "MREGIS", "MREGISLIS", "MAREA", "MCANTIDAD", "MCANTIDEC", "MCOL", "MCONTALINEA",
                           "MCURSOR", "MLONG", "MLIN", "M_ULTIMA_T", "MTOTHOJAS", "MRENTAINI", "MRENTAFIN", "MPERCENUM",
                           "MTERCENUM", "MOPERANUM", "MNUMALTA", "MCALCOPER", "MCALCTOTAL", "MSUMRETEN"})
    v.declare(name, 0);
  for (const char* name : {"MFECHA", "MPERINI", "MPERFIN"}) v.declare(name, rt::Date{});
}

void reset_program_state() {
  rt::Variables& v = rt::globals();
  v.clear();
  const rt::Variables settings = settings_template();
  // Only the template's MMEM-prefixed names are copied back, so the settings come from the
  // edition's template and the template's other variables stay out.
  for (const std::string& name : settings.names_with_prefix("MMEM")) v.declare(name, settings.get(name));
  declare_program_globals();
  rt::hot_keys().clear();
  rt::getlist().clear();
  rt::console().clear_keys();
  rt::console().screen().set_color("");
  rt::console().screen().clear();
  (void)rt::printer().close_file();
  // Comes after declare_program_globals, since it sets MMARCO, MOPCION, M_ULTIMA_T and other
  // globals that are declared there.
  init_screen_globals();
}

}  // namespace taxelia
