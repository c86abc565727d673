// The summary step of the payees: the totals by key and the interior sheets, the
// reconciliation with the year's withholding returns 111, the replaced return's receipt and the
// control listing; and the same totals worked out before the record file and for a batch.
#include "declarants/entry_cycle_lines.h"
#include "models/annual/payees.h"
#include "runtime/form/picture.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/prompts.h"
#include "shell/table_set.h"

namespace taxelia::payees {
namespace {

// Both helpers read the globals on every call, so MNUMERO must name the declarant before any
// totals are worked out or any table is sought.
rt::Variables& vars() { return rt::globals(); }
int declarant() { return static_cast<int>(vars().number("MNUMERO")); }

constexpr const char* kCountPicture = "9,999";
constexpr const char* kAmountPicture = "99999,999.99";
// Screen columns of the summary panel; the count, payments and withholdings columns are shared by
// the per-key rows and the totals row.
constexpr int kCountCol = 46, kPaymentsCol = 53, kWithholdingsCol = 66, kSheetsCol = 36;
// Key rows start at row 6, one per key, so they stay clear of the totals row 19 only while there
// are at most 13 keys.
constexpr int kFirstKeyRow = 6, kTotalsRow = 19, kReturnsRow = 21;

void show(int row, int col, double value, const char* picture) {
  rt::console().screen().write(row, col, rt::transform(rt::Value(value), picture));
}

// PERCE and RETRI must both be open, because the results of the area lookups are dereferenced
// unchecked.
KeyTotals declarant_totals() { return key_totals(*areas().find("PERCE"), *areas().find("RETRI"), declarant()); }

// The totals the record file and the listing read afterwards, as globals.
void keep_totals(const KeyTotals& totals) {
  vars().declare("MTOTPERCE", totals.total_lines());
  vars().declare("MTOTRETRI", totals.total_payments());
  vars().declare("MTOTRETEN", totals.total_withholdings());
  vars().declare("MTOTHOJAS", sheets_of(totals.total_lines()));
}

}  // namespace

// Works the totals out once, keeps them as globals, then paints them. The per-key rows come first,
// then the totals row with its sheet count, then the reconciliation row of the filed 111 returns.
void summary_step() {
  const KeyTotals totals = declarant_totals();
  keep_totals(totals);
  for (std::size_t p = 0; p < kKeyCount; ++p) {
    const int row = kFirstKeyRow + static_cast<int>(p);
    show(row, kCountCol, totals.lines[p], kCountPicture);
    show(row, kPaymentsCol, totals.payments[p], kAmountPicture);
    show(row, kWithholdingsCol, totals.withholdings[p], kAmountPicture);
  }
  show(kTotalsRow, kSheetsCol, sheets_of(totals.total_lines()), "999");
  show(kTotalsRow, kCountCol, totals.total_lines(), kCountPicture);
  show(kTotalsRow, kPaymentsCol, totals.total_payments(), kAmountPicture);
  show(kTotalsRow, kWithholdingsCol, totals.total_withholdings(), kAmountPicture);
  // Every filed 111 of the declarant counts, whatever its period. Each return's sums are already
  // rounded to cents, and the running totals are rounded once more only when shown.
  double bases = 0, withholdings = 0;
  for (const FiledReturn& filed : filed_returns(*areas().table(3), declarant())) {
    bases += filed.bases;
    withholdings += filed.withholdings;
  }
  show(kReturnsRow, kPaymentsCol, rt::round_half_away(bases, 2), kAmountPicture);
  show(kReturnsRow, kWithholdingsCol, rt::round_half_away(withholdings, 2), kAmountPicture);

  // The record file later reads the replaced receipt from the declarant's own PERCE record, the
  // one with NUMERO 0, taking the first 13 characters of its NOMBRE.
  areas().select("PERCE");
  ask_replaced_receipt(rt::cp("Sustitutiva: Justificante Ant. Nº "));
  if (ask_answer(rt::cp("¿VISUALIZAR?  [ ]  [+] Sí / [-] Salir"), "MOPCION", "+-", 19) == "+") VISUA190();
}

// Sets the globals the record file starts from. MREGIS is the record number of the declarant's
// first PERCE record, MNUMEROING the first 13 characters of its NOMBRE, and MREGISRET the number
// of its first RETRI line; each is 0 or blanks when it is not found.
void I190C() {
  rt::Table& payees = *areas().find("PERCE");
  const bool has_payees = payees.seek(rt::Value(declarant_key(declarant())));
  vars().declare("MREGIS", has_payees ? static_cast<double>(payees.recno()) : 0.0);
  vars().declare("MNUMEROING", has_payees ? rt::substr(payees.get("NOMBRE").text(), 1, 13) : std::string(13, ' '));
  rt::Table& lines = *areas().find("RETRI");
  // The line lookup runs only when there are payees, so a declarant with lines but no payee
  // records gets 0 and zeroed totals.
  vars().declare("MREGISRET", has_payees && lines.seek(rt::Value(declarant_key(declarant()))) ? lines.recno() : 0.0);
  keep_totals(has_payees ? declarant_totals() : KeyTotals{});
}

std::vector<int> interior_sheets_190() { return {sheets_of(declarant_totals().total_lines())}; }

std::string sheet_counts_190(int declarations, std::span<const int> sheets) {
  // Only the first sheet count is read; an empty span shows 0 interior sheets.
  const int interior = sheets.empty() ? 0 : sheets.front();
  return rt::cp("  Carátulas para imprimir entre límites = ") + rt::transform(rt::Value(declarations), "999") +
         "; Hojas Interiores = " + rt::transform(rt::Value(interior), "999");
}

}  // namespace taxelia::payees
