#pragma once
// The seven rows of the 303's simplified regime and the 168 characters each is kept in
// (SIM1..SIM7 of the declaration, with its quota in SIMCUO1..SIMCUO7 and the reductions of the
// module activities in SIMREDU1..SIMREDU3).
//
// Rows 1 to 3 are activities taxed by objective modules, named by their tax-activity epigraph
// ("691.9"); rows 4 to 7 are activities assessed on their volume of income, named by a
// two-digit activity code. A packed row holds, in order: the epigraph or code (5), the seven
// module units (9 each: two decimals on rows 1-3; on rows 4-7 the income in cents and six
// zeros), ten amounts in cents (8 each), the index and the percentage (6 each, three
// decimals) and, on rows 1-3 only, the addition to the minimum quota in cents (8).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "declarants/packed_row.h"
#include "runtime/table/table.h"

namespace taxelia {

inline constexpr int kSimplifiedRows = 7;
inline constexpr int kModuleRows = 3;  // rows 1..3; rows 4..7 are income-assessed
inline constexpr std::size_t kPackedRowLength = 168;
// An empty epigraph as the screen shows and packs it.
inline constexpr std::string_view kEmptyEpigraph = "   . ";

struct SimplifiedRow {
  std::string epigraph = std::string(kEmptyEpigraph);  // or the activity code in its first two
  std::array<double, 7> units{};    // A_MOD1..A_MOD7 (rows 4-7: A_MOD1 is the income)
  std::array<double, 11> amounts{};  // A_IMP1..A_IMP11
  double index = 0;                 // A_IND1
  double percentage = 0;            // A_IND2
  double quota = 0;                 // A_CUOT
  double reduction = 0;             // A_REDU (rows 1-3)

  double& imp(int n) { return amounts[static_cast<std::size_t>(n - 1)]; }
  double imp(int n) const { return amounts[static_cast<std::size_t>(n - 1)]; }
  double& mod(int n) { return units[static_cast<std::size_t>(n - 1)]; }
  double mod(int n) const { return units[static_cast<std::size_t>(n - 1)]; }
};

bool is_module_row(int row);

// A module row's minimum quota: the amount before the index (A_IMP8) times the index and the
// percentage, rounded to the cent, plus the addition (A_IMP11).
double minimum_quota(const SimplifiedRow& r);
// The packed layout of a row (1..7).
const PackedRow& packed_row_layout(int row);

// A row read back from its packed text, its quota and (rows 1-3) its reduction. A module row
// whose index reads 0 gets the index 1.
SimplifiedRow unpack_simplified_row(int row, std::string_view packed, double quota, double reduction);
// A row as a declaration keeps it: SIMn, its quota SIMCUOn and, on rows 1-3, its reduction SIMREDUn.
SimplifiedRow declared_simplified_row(const rt::Table& declaration, int row);

// The 168 characters of a row; nothing when one of its values does not fit its column, `what`
// then naming the value as the screens label it ("LA CUOTA", "EL INDICE").
std::optional<std::string> pack_simplified_row(int row, const SimplifiedRow& values, std::string* what = nullptr);

// The epigraph's number (its first three characters) and its code for the records: the first
// three characters followed by the fifth ("691.9" is "6919").
int epigraph_number(std::string_view epigraph);
std::string epigraph_code(std::string_view epigraph);

}  // namespace taxelia
