/*
 * Holds the ten key positions of the intra-community operators' return and applies the counting
 * rule to one declarant's operators. count_operators seeks the declarant's first line and walks on
 * while NUMEMPRE still matches. For each position that has_entry accepts, it adds one to that
 * position's count and adds entry_amount to its amount, rounded to cents. OperatorTotals then
 * splits both arrays at kOperationKeys, so positions 0 to 4 are operations and 5 to 9 are
 * rectifications, and turns each count into a number of sheets.
 */
#include "models/informative/operators_keys.h"

#include "listings/summary_sheets.h"
#include "runtime/value/number.h"

namespace taxelia {

// Row order fixes each position's meaning. The first five rows leave the earlier, year and period
// views empty. has_entry reads earlier only when is_rectification is true, so those empty views
// are never used as field names.
const std::array<OperatorKey, kOperatorKeys> kOperatorKeyTable{{
    {'A', "COMPRAS", {}, {}, {}, "A) ADQUISICIONES  BIENES. .", "A) ADQUIS.BIENES "},
    {'I', "COMPRSER", {}, {}, {}, "I) ADQUISICIONES  SERVICIOS", "I) ADQUIS.SERVIC."},
    {'E', "VENTAS", {}, {}, {}, "E) ENTREGAS BIENES. . . . .", "E) ENTREGA BIENES"},
    {'S', "VENTASER", {}, {}, {}, "S) ENTREGAS SERVICIOS . . .", "S) ENTREGA SERVI."},
    {'T', "VENTATRI", {}, {}, {}, "T) ENTREGAS TRIANGULARES  .", "T) ENTREG.TRIANG."},
    {'A', "RECTICOM", "ANTERCOM", "EJERCCOM", "PERIOCOM", "A) RECTIF. ADQUIS. BIENES .", "A) RECTI.ADQ.BIE."},
    {'I', "RECTICSER", "ANTERCSER", "EJERCCSER", "PERIOCSER", "I) RECTIF. ADQUIS. SERVIC..", "I) RECTI.ADQ.SER."},
    {'E', "RECTIVEN", "ANTERVEN", "EJERCVEN", "PERIOVEN", "E) RECTIF. ENTREGAS BIENES.", "E) RECTI.ENT.BIE."},
    {'S', "RECTIVSER", "ANTERVSER", "EJERCVSER", "PERIOVSER", "S) RECTIF. ENTREGAS SERVIC.", "S) RECTI.ENT.SER."},
    {'T', "RECTITRI", "ANTERTRI", "EJERCTRI", "PERIOTRI", "T) RECTIF. ENTREGAS TRIANG.", "T) RECTIF.TRIANG."},
}};

namespace {

// Sums the half-open range [from, to). When from equals to, the value-initialised zero comes back.
template <class T>
T sum(const std::array<T, kOperatorKeys>& values, std::size_t from, std::size_t to) {
  T total{};
  for (std::size_t p = from; p < to; ++p) total += values[p];
  return total;
}

}  // namespace

// Operator rule: a header line never counts. Otherwise the base decides, and for a rectification
// the earlier base can decide too.
bool has_entry(const rt::Table& line, std::size_t position) {
  if (line.number("NUMERO") == 0) return false;
  // at() throws std::out_of_range for a position of 10 or more.
  const OperatorKey& key = kOperatorKeyTable.at(position);
  if (line.number(key.field) != 0) return true;
  // A rectification with rectified base 0 and earlier base 500 counts as an entry, but
  // entry_amount adds 0 for it.
  return is_rectification(position) && line.number(key.earlier) != 0;
}

// The earlier base never enters the amount; only the base or the rectified base does.
double entry_amount(const rt::Table& line, std::size_t position) {
  return line.number(kOperatorKeyTable.at(position).field);
}

int OperatorTotals::operations() const { return sum(count, 0, kOperationKeys); }
int OperatorTotals::rectifications() const { return sum(count, kOperationKeys, kOperatorKeys); }
// Each stored amount is already in cents. Rounding the five-term sum again keeps float drift out
// of the total.
double OperatorTotals::operations_amount() const {
  return rt::round_half_away(sum(amount, 0, kOperationKeys), 2);
}
double OperatorTotals::rectifications_amount() const {
  return rt::round_half_away(sum(amount, kOperationKeys, kOperatorKeys), 2);
}
// The per-sheet sizes are kOperationsPerSheet (15) and kRectificationsPerSheet (10).
int OperatorTotals::operation_sheets() const { return sheets_for(operations(), kOperationsPerSheet); }
int OperatorTotals::rectification_sheets() const { return sheets_for(rectifications(), kRectificationsPerSheet); }

// The key is the declarant's number formatted by rt::str with width 3. It can only land on an
// index whose keys begin with that same form.
bool seek_first_operator(rt::Table& lines, int declarant) { return lines.seek(rt::Value(rt::str(declarant, 3))); }

// eof is tested first, so NUMEMPRE is never read past the end. Stopping at the first other
// NUMEMPRE relies on the index keeping a declarant's lines together.
bool within_declarant(const rt::Table& lines, int declarant) {
  return !lines.eof() && lines.number("NUMEMPRE") == declarant;
}

// A declarant with no lines gets all-zero totals back.
OperatorTotals count_operators(rt::Table& lines, int declarant) {
  OperatorTotals totals;
  if (!seek_first_operator(lines, declarant)) return totals;
  for (; within_declarant(lines, declarant); lines.skip())
    for (std::size_t p = 0; p < kOperatorKeys; ++p)
      if (has_entry(lines, p)) {
        ++totals.count[p];
        // The running total is rounded after every addition, so 0.10 + 0.20 stays 0.30 instead of
        // drifting.
        totals.amount[p] = rt::round_half_away(totals.amount[p] + entry_amount(lines, p), 2);
      }
  return totals;
}

}  // namespace taxelia
