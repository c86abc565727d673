#pragma once
// The keys under which a declarant's third parties are declared in its 347 (A to G, then the
// rentals annex) and the one rule that decides, for every reader (summary, control listing,
// record file, batch count), which third parties a key declares and with what amount: a
// third party is counted under a key exactly when the record file writes a record for it.
//
// The amounts are read by their place in LIQTERCE (fields 17 to 29 and 31 to 42), which the
// table of the edition keeps.
#include <array>
#include <cstddef>
#include <string_view>

#include "runtime/table/table.h"

namespace taxelia {

// Places of the third parties' amounts in LIQTERCE.
namespace terce {
inline constexpr std::size_t kCompras = 17;   // key A: purchases
inline constexpr std::size_t kArrencom = 18;  // rent paid for business premises
inline constexpr std::size_t kVentas = 19;    // key B: sales
inline constexpr std::size_t kSeguros = 20;   // insurance operations
inline constexpr std::size_t kArrenven = 21;  // rent received: the rentals annex
inline constexpr std::size_t kPagos = 22;     // keys C to G: 22 to 26
inline constexpr std::size_t kEfectivo = 27;  // received in cash
inline constexpr std::size_t kEfecejer = 28;  // its year
inline constexpr std::size_t kInmueble = 29;  // real-estate transfers
inline constexpr std::size_t kFirstPurchaseQuarter = 31;
inline constexpr std::size_t kFirstSaleQuarter = 35;
inline constexpr std::size_t kFirstEstateQuarter = 39;
}  // namespace terce

// Key groups by position: 0..6 the keys A..G, 7 the rentals annex.
inline constexpr std::size_t kKeyCount = 7;
inline constexpr std::size_t kAnnex = 7;
inline constexpr std::size_t kKeyGroups = 8;

struct KeyGroup {
  char letter;          // "A".."G"; "I" for the annex (the sheet letter of its records)
  std::size_t field;    // the place of the amount it declares
  std::string_view name;   // that field's name
  std::string_view label;  // CP850-safe label of the summary and the listing
};
extern const std::array<KeyGroup, kKeyGroups> kKeyGroupTable;

// Whether the third party current in the table is declared under the key group: key A its
// purchases (rent paid alone declares nothing), key B its sales, or cash received from a
// third party with no sales, insurance or rent received; keys C to G and the annex their
// amount.
bool declared(std::size_t group, const rt::Table& line);
// The amount it is declared with under that group.
double declared_amount(std::size_t group, const rt::Table& line);

// The entries and amounts of each key group over a declarant's third parties.
struct KeyTotals {
  std::array<int, kKeyGroups> counts{};
  std::array<double, kKeyGroups> amounts{};
  int key_entries() const;     // keys A to G
  double key_amount() const;   // keys A to G
};
// Walks the declarant's records of the selected-or-given third parties' table (index order).
KeyTotals sum_keys(rt::Table& lines, int declarant);

// Interior sheets: entries of keys A to G run on in sheets of 7; the annex has sheets of its
// own, of 8. A sheet partly filled counts whole.
inline constexpr int kKeysPerSheet = 7;
inline constexpr int kAnnexPerSheet = 8;
struct KeySheets {
  int keys = 0;
  int annex = 0;
  int total() const { return keys + annex; }
};
KeySheets sheets_of(const KeyTotals& totals);

// Whether a table record is one of the declarant's (its NUMEMPRE), for walks in index order.
bool of_declarant(const rt::Table& line, int declarant);

}  // namespace taxelia
