// "[5] Preparar Datos Período": the warning, the range of declarants and the run of the
// preparation, with the declarants it could not lock listed at the end.
#include <algorithm>
#include <string>
#include <vector>

#include "maintenance/maintenance_options.h"
#include "maintenance/maintenance_prompts.h"
#include "maintenance/period_preparation.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/range_prompt.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

void clear_work_rows() {
  screen().clear_region(5, 1, 21, 78);
  clear_message();
}

// The range to prepare; false when the operator left (Esc at the range, "-" at "¿ CORRECTO ?").
bool ask_range() {
  vars().set("MRENTAINI", 0);
  vars().set("MRENTAFIN", 999);
  for (;;) {
    if (!ask_declarant_range()) return false;
    const std::string answer =
        ask_answer(rt::cp("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Salir "), "MCORRECTO", " +-", kAnswerCol, "#");
    clear_message();
    if (answer == "-") return false;
    if (answer == " ") return true;
  }
}

// The declarants another workstation held, listed on the work rows by number, and the notice
// that running their range again prepares them.
void report_missed(const std::vector<int>& missed) {
  constexpr int kFirstRow = 7;
  constexpr int kLastRow = 20;
  constexpr std::size_t kPerRow = 15;
  clear_work_rows();
  screen().write(5, 2, rt::cp("EMPRESAS NO PREPARADAS (EN USO EN OTRO PUESTO) :"));
  const std::size_t count = missed.size();
  int row = kFirstRow;
  for (std::size_t first = 0; first < count && row <= kLastRow; first += kPerRow, ++row) {
    std::string line;
    for (std::size_t i = first; i < std::min(first + kPerRow, count); ++i)
      line += rt::transform(rt::Value(missed[i]), "999") + "  ";
    if (row == kLastRow && first + kPerRow < count) line += "...";
    screen().write(row, 2, line);
  }
  notice(rt::cp("¡ REPITA LA PREPARACION PARA ESTAS EMPRESAS ! "), kMessageCol);
}

}  // namespace

void prepare_period_data() {
  F_CENTRA(3, 1, 78, " 4.5.- PREPARAR DATOS PERIODO ");
  show_lines(8, {"¡ ATENCION ! con esta opción se crearán para", "             este período, liquidaciones con",
                 "             arrastre de datos preparadas pa-", "             ra ser acabadas."});
  show_lines(13, {"IMPORTANTE : es conveniente que las empresas", "             que a continuación delimite, ya",
                  "             tengan debidamente fijado su ré-", "             gimen de liquidaciones."});
  if (!confirm_continue()) return;
  clear_work_rows();
  if (!ask_range()) return;
  const std::vector<int> missed =
      prepare_period(static_cast<int>(vars().number("MRENTAINI")), static_cast<int>(vars().number("MRENTAFIN")));
  clear_message();
  if (!missed.empty()) report_missed(missed);
  areas().select(kDeclarantArea);
}

}  // namespace taxelia
