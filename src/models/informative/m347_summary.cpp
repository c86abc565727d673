// The 347's summary by key on leaving the list of third parties, and the batch's count of its
// interior sheets.
#include <string>

#include "declarants/entry_cycle_lines.h"
#include "models/informative/m347.h"
#include "models/informative/third_parties_keys.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/prompts.h"
#include "shell/screen_helpers.h"
#include "shell/locking.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

// Every variable the summary reads comes from the global variable set.
rt::Variables& vars() { return rt::globals(); }
// The declarant number is MNUMERO cut to an int.
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

// The sheet range, the count and the amount go left to right in these columns.
constexpr int kSheetsCol = 38;
constexpr int kCountCol = 52;
constexpr int kAmountCol = 59;

rt::Table& third_parties() { return *areas().find("TERCE"); }

void show_figures(int row, int count, double amount) {
  rt::Screen& screen = rt::console().screen();
  screen.write(row, kCountCol, rt::transform(rt::Value(count), "9,999"));
  screen.write(row, kAmountCol, rt::transform(rt::Value(amount), "99,999,999.99"));
}

}  // namespace

// For 3 sheets starting at sheet 4, the range ends at 4 + 3 - 1 = 6. The counts are written three
// wide.
std::string sheet_range(int sheets, int first) {
  return rt::str(sheets, 3) + ":" + rt::str(first, 3) + " a " + std::to_string(first + sheets - 1);
}

// The key totals and their sheets are counted once and then shared by every line written below.
void summary_347() {
  const KeyTotals totals = sum_keys(third_parties(), declarant());
  const KeySheets sheets = sheets_of(totals);
  rt::Screen& screen = rt::console().screen();
  // Key g is shown on row 8 + g. A key with no entries leaves its row blank.
  for (std::size_t g = 0; g < kKeyCount; ++g)
    if (totals.counts[g] != 0) show_figures(8 + static_cast<int>(g), totals.counts[g], totals.amounts[g]);
  // Row 16 totals the keys; their sheets always start at sheet 1.
  if (totals.key_entries() > 0) {
    screen.write(16, kSheetsCol, sheet_range(sheets.keys, 1));
    show_figures(16, totals.key_entries(), totals.key_amount());
  }
  // The annex sheets follow the key sheets. With 2 key sheets, the annex starts at sheet 3.
  if (totals.counts[kAnnex] > 0) {
    screen.write(17, kSheetsCol, sheet_range(sheets.annex, sheets.keys + 1));
    show_figures(17, totals.counts[kAnnex], totals.amounts[kAnnex]);
  }
  clear_message();
  ask_replaced_receipt(rt::cp("Si es Declaración Sustitutiva : Nº Justificante Anterior "));
  // The listing runs only on a "+" answer; "-" just goes on.
  if (ask_answer(rt::cp("¿VISUALIZAR?  [ ]  [+] Sí / [-] Salir"), "MVISUALIZA", "+-", 19) == "+") VISUA347();
  clear_message();
  screen.write(20, 9, rt::cp("Número máximo de terceros declarados para impresión en PDF = 14"));
}

// The key sheets come first and the annex second, the order sheet_counts_347 reads them in.
std::vector<int> sheets_347() {
  const KeySheets sheets = sheets_of(sum_keys(third_parties(), declarant()));
  return {sheets.keys, sheets.annex};
}

// The sheets span needs at least two counts, since indexes 0 and 1 are read without a check.
std::string sheet_counts_347(int declarations, std::span<const int> sheets) {
  const auto figure = [](int n) { return rt::transform(rt::Value(n), "999"); };
  return "  " + rt::cp("(0) Carátulas = ") + figure(declarations) + "; (I) Interiores = " + figure(sheets[0]) +
         "; (A) Anexo Arrendamientos = " + figure(sheets[1]);
}

}  // namespace taxelia
