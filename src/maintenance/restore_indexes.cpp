// "[1] Restaurar Indices": every index file of the office rebuilt from its table's contents,
// and every declarant's working mark cleared, which frees the reservations and print-batch
// marks left behind by a workstation that stopped without leaving its menus.
#include <string>
#include <vector>

#include "edition/table_registry.h"
#include "maintenance/maintenance_options.h"
#include "maintenance/maintenance_prompts.h"
#include "shell/prompts.h"
#include "runtime/screen/console.h"
#include "runtime/system/paths.h"
#include "runtime/table/error.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "shell/locking.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {


void show_warning() {
  F_CENTRA(3, 1, 78, " 4.1.- RESTAURAR INDICES ");
  show_lines(8, {"¡ ATENCION ! con esta opción se restauran", "             todos los ficheros Indice que",
                 "             el programa necesita para un", "             correcto funcionamiento."});
  show_lines(13, {"IMPORTANTE : esta opción es conveniente", "             realizarla siempre que se haya",
                  "             salido del programa sin seguir", "             el orden de los menús."});
}

// Every declarant free: its working mark blank. The caller holds the whole table locked. The
// walk follows the records themselves, not the index that is about to be rebuilt.
void clear_working_marks(rt::Table& declarants) {
  declarants.set_order(0);
  for (declarants.go_top(); !declarants.eof(); declarants.skip())
    if (!rt::is_blank(declarants.get("CARACTER").text())) declarants.put("CARACTER", "  ");
}

// Rebuilds the index every table of the edition is kept in (the one the table set and the
// model picker open it with) through an open of its own, so that an index file deleted or
// replaced since the table set was opened is made again on disk. A table that cannot be
// opened is passed over; what went wrong is returned.
std::vector<std::string> rebuild_every_index() {
  std::vector<std::string> problems;
  for (const TableSpec& spec : edition_tables()) {
    if (spec.indexes.empty()) continue;
    try {
      rt::Table table(rt::dos_path(spec.name + ".DBF"));
      table.add_index(rt::dos_path(spec.indexes.front().file), spec.indexes.front().expression);
      table.reindex();
    } catch (const rt::TableError& error) {
      problems.emplace_back(error.what());
    }
  }
  return problems;
}

// Marks cleared and indexes rebuilt while the declarant table stays locked in area 2, so that
// no workstation takes a declarant before the end; the table set is then opened again on the
// new index files, which gives the lock up with the old opens.
std::vector<std::string> restore_locked() {
  std::vector<std::string> problems;
  try {
    clear_working_marks(areas().current());
  } catch (const rt::TableError& error) {
    problems.emplace_back(error.what());
  }
  const std::vector<std::string> rebuilt = rebuild_every_index();
  problems.insert(problems.end(), rebuilt.begin(), rebuilt.end());
  open_table_set();
  areas().unlock_all();
  return problems;
}

}  // namespace

void restore_indexes() {
  show_warning();
  if (!confirm_continue()) return;
  show_message("PROCESANDO . . .");
  rt::console().refresh();

  areas().select(kDeclarantArea);
  if (!FILLOCK()) {
    clear_message();
    notice(rt::cp("¡ EMPRESAS EN USO EN OTRO PUESTO ! Nada se ha restaurado. Pulse una tecla"), kMessageCol);
    return;
  }
  const std::vector<std::string> problems = restore_locked();
  flush_if_asked();
  for (const std::string& problem : problems) notice(problem, kMessageCol);
}

}  // namespace taxelia
