/*
 * Holds the key groups of the 347 and the rule that decides whether a third party is declared
 * under each group. sum_keys seeks the declarant's first record without taking locks and walks on
 * while field 1 still holds the declarant. For every group that declared() accepts, it counts the
 * entry and adds its amount, rounded to cents. sheets_of turns those counts into interior sheets.
 */
#include "models/informative/third_parties_keys.h"

#include "listings/summary_sheets.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace taxelia {

// Position matters. Index 1 is key B, which declared() special-cases by its index, and index 7 is
// the annex read through kAnnex. Reordering the rows breaks both.
const std::array<KeyGroup, kKeyGroups> kKeyGroupTable{{
    {'A', terce::kCompras, "COMPRAS", "A) COMPRAS  . . . . . . . ."},
    {'B', terce::kVentas, "VENTAS", "B) VENTAS . . . . . . . . ."},
    {'C', terce::kPagos, "PAGOS", "C) PAGOS. . . . . . . . . ."},
    {'D', terce::kPagos + 1, "ADQUIPUB", "D) ADQUIS.ENTID.PUBLICAS. ."},
    {'E', terce::kPagos + 2, "SUBVEPUB", "E) SUBVEN.ADMIN.PUBLICAS. ."},
    {'F', terce::kPagos + 3, "VENTAAGE", "F) VENTAS  AGENCIA VIAJE. ."},
    {'G', terce::kPagos + 4, "COMPRAGE", "G) COMPRAS AGENCIA VIAJE. ."},
    {'I', terce::kArrenven, "ARRENVEN", "ANEXO :ARREND.LOCAL NEGOC.."},
}};

// Worked case: sales 0, insurance 0, rent received 0 and cash 300 make key B true. declared_amount
// then gives 0, so the entry counts with no amount.
bool declared(std::size_t group, const rt::Table& line) {
  // Any non-zero amount declares, a negative one included.
  if (line.number(kKeyGroupTable[group].field) != 0) return true;
  // Cash received from a third party declared under no other heading of key B.
  return group == 1 && line.number(terce::kSeguros) == 0 && line.number(terce::kArrenven) == 0 &&
         line.number(terce::kEfectivo) > 0;
}

double declared_amount(std::size_t group, const rt::Table& line) { return line.number(kKeyGroupTable[group].field); }

// Only groups 0 to 6 are summed. The annex count stays out because sheets_of pages it on its own.
int KeyTotals::key_entries() const {
  int sum = 0;
  for (std::size_t g = 0; g < kKeyCount; ++g) sum += counts[g];
  return sum;
}

double KeyTotals::key_amount() const {
  double sum = 0;
  // The total is rounded to cents after each group, not once at the end.
  for (std::size_t g = 0; g < kKeyCount; ++g) sum = rt::round_half_away(sum + amounts[g], 2);
  return sum;
}

// The declarant is read by field position 1, not by a field name.
bool of_declarant(const rt::Table& line, int declarant) { return line.number(1) == declarant; }

KeyTotals sum_keys(rt::Table& lines, int declarant) {
  KeyTotals totals;
  // The guard lives until sum_keys returns, on the early return too.
  const rt::ReadAhead ahead(lines);  // the sum takes no locks
  // A declarant with no records gets all-zero totals back.
  if (!lines.seek(rt::Value(rt::str(declarant, 3)))) return totals;
  for (; !lines.eof() && of_declarant(lines, declarant); lines.skip())
    for (std::size_t g = 0; g < kKeyGroups; ++g)
      if (declared(g, lines)) {
        ++totals.counts[g];
        totals.amounts[g] = rt::round_half_away(totals.amounts[g] + declared_amount(g, lines), 2);
      }
  return totals;
}

KeySheets sheets_of(const KeyTotals& totals) {
  // Keys A to G share sheets of 7. The annex counts only counts[kAnnex], in sheets of 8.
  return {sheets_for(totals.key_entries(), kKeysPerSheet), sheets_for(totals.counts[kAnnex], kAnnexPerSheet)};
}

}  // namespace taxelia
