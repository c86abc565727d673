#pragma once
// The simplified-regime rows as the VAT returns keep them: seven packed texts of 168
// characters, rows 1 to 3 module activities (epigraph, units and quotas of seven modules),
// rows 4 to 7 activities assessed on their income (code, income, index).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace taxelia {

inline constexpr int kSimplifiedRows = 7;
inline constexpr int kModuleRows = 3;
inline constexpr std::size_t kSimplifiedRowLength = 168;

struct SimplifiedRow {
  std::string code{};            // epigraph "###.#" (rows 1-3) or activity code (rows 4-7)
  std::array<double, 7> mod{};   // A_MOD1..A_MOD7: module units; row 4-7 A_MOD1 the income
  std::array<double, 10> imp{};  // A_IMP1..A_IMP10
  double ind1 = 0;               // correcting index (rows 1-3) or income index (rows 4-7)
  double ind2 = 0;               // percentage
  double imp11 = 0;              // addition to the minimum quota (rows 1-3)
};

inline bool is_module_row(int row) { return row <= kModuleRows; }

// The row packed in a text (a shorter text reads as padded with blanks).
SimplifiedRow unpack_simplified(std::string_view packed, int row);
// The 168 characters of a row; nothing when a value does not fit its column.
std::optional<std::string> pack_simplified(const SimplifiedRow& values, int row);

// The empty epigraph of a module row, and whether a row's code is blank (its first three
// characters for a module row, its first two for an income row).
inline constexpr std::string_view kEmptyEpigraph = "   . ";
bool simplified_code_blank(std::string_view packed, int row);

}  // namespace taxelia
