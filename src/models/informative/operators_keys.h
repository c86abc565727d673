#pragma once
// The ten key positions of the intra-community operators' return: the operations of the period
// under the keys A, I, E, S and T (positions 1 to 5), then the rectifications of bases declared
// in earlier periods under the same keys (positions 6 to 10). The summary, the control listing
// and the record file all read them through the one counting rule below.
#include <array>
#include <cstddef>
#include <string_view>

#include "runtime/table/table.h"

namespace taxelia {

inline constexpr std::size_t kOperatorKeys = 10;
inline constexpr std::size_t kOperationKeys = 5;  // positions 1 to 5; 6 to 10 are rectifications
// Entries on one interior sheet of the paper form.
inline constexpr int kOperationsPerSheet = 15;
inline constexpr int kRectificationsPerSheet = 10;

struct OperatorKey {
  char letter;
  std::string_view field;    // the base of the period, or the rectified base
  std::string_view earlier;  // rectifications: the base declared earlier
  std::string_view year;     // rectifications: the year and the period rectified
  std::string_view period;
  std::string_view summary_label;  // UTF-8
  std::string_view detail_label;
};

extern const std::array<OperatorKey, kOperatorKeys> kOperatorKeyTable;

inline bool is_rectification(std::size_t position) { return position >= kOperationKeys; }

// Whether an operator (the current line of LIQOPERA) has an entry under a position (0-based):
// a base that is not zero, or for a rectification a rectified or earlier base that is not zero.
// A declarant's header record (number 0) is no operator and has none.
bool has_entry(const rt::Table& line, std::size_t position);
// The amount the entry counts: the base, or the rectified base.
double entry_amount(const rt::Table& line, std::size_t position);

// What a declarant's operators count under each position.
struct OperatorTotals {
  std::array<int, kOperatorKeys> count{};
  std::array<double, kOperatorKeys> amount{};

  int operations() const;
  int rectifications() const;
  double operations_amount() const;
  double rectifications_amount() const;
  // Interior sheets: operations run on in sheets of 15, rectifications start their own of 10.
  int operation_sheets() const;
  int rectification_sheets() const;
};

// Applies the counting rule to the declarant's operators in the lines' table (its index order);
// the table is left past the declarant's last line.
OperatorTotals count_operators(rt::Table& lines, int declarant);

// Seeks the declarant's first line; false when it has none.
bool seek_first_operator(rt::Table& lines, int declarant);
// Whether the current line still belongs to the declarant.
bool within_declarant(const rt::Table& lines, int declarant);

}  // namespace taxelia
