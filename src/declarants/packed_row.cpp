/*
 * Packs values into fixed-width columns of one text and reads them back. The constructor checks
 * once that the widths add up to the row length, so pack and unpack can rely on that. pack builds
 * each cell by kind and refuses the whole row at the first cell whose width is wrong or which
 * holds an asterisk, reporting that column's index. unpack pads the text to the row length and
 * cuts it at the same offsets.
 */
#include "declarants/packed_row.h"

#include <numeric>
#include <stdexcept>

#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace taxelia {

PackedRow::PackedRow(std::size_t length, std::vector<PackedColumn> columns)
    : length_(length), columns_(std::move(columns)) {
  // Columns of 40, 8 and 120 make 168 and fit a 168-character row; any other total throws.
  const std::size_t sum = std::accumulate(columns_.begin(), columns_.end(), std::size_t{0},
                                          [](std::size_t n, const PackedColumn& c) { return n + c.width; });
  if (sum != length_)
    throw std::logic_error("packed row of " + std::to_string(length_) + " characters with columns of " +
                           std::to_string(sum));
}

std::optional<std::string> PackedRow::pack(const std::vector<rt::Value>& values, std::size_t* refused) const {
  if (values.size() != columns_.size())
    throw std::logic_error("packed row of " + std::to_string(columns_.size()) + " columns given " +
                           std::to_string(values.size()) + " values");
  std::string row;
  for (std::size_t n = 0; n < columns_.size(); ++n) {
    const PackedColumn& column = columns_[n];
    const int width = static_cast<int>(column.width);
    std::string cell;
    switch (column.kind) {
      case PackedKind::Text:
        cell = values[n].text();
        // A longer text is kept uncut, so the size check below refuses it instead of truncating
        // it.
        if (cell.size() <= column.width) cell = rt::padr(cell, column.width);
        break;
      case PackedKind::Decimal: cell = rt::str(values[n].number(), width, column.decimals); break;
      // The amount is multiplied by 100 and rounded half away from zero: 12.5 gives 1250,
      // right-aligned with no decimals.
      case PackedKind::Cents: cell = rt::str(rt::round_half_away(values[n].number() * 100, 0), width, 0); break;
      case PackedKind::Blank: cell = std::string(column.width, ' '); break;
    }
    // A cell of the wrong length, or one holding '*' (the overflow mark of the number formatting),
    // refuses the whole row; a text that itself contains '*' is refused too.
    if (cell.size() != column.width || cell.find('*') != std::string::npos) {
      if (refused != nullptr) *refused = n;
      return std::nullopt;
    }
    row += cell;
  }
  return row;
}

std::vector<rt::Value> PackedRow::unpack(std::string_view text) const {
  // Padding makes a short text read as blanks in its last columns, and keeps each cut below inside
  // the row.
  const std::string row = rt::padr(text, length_);
  std::vector<rt::Value> values;
  values.reserve(columns_.size());
  std::size_t at = 0;
  for (const PackedColumn& column : columns_) {
    const std::string_view cell = std::string_view(row).substr(at, column.width);
    at += column.width;
    switch (column.kind) {
      case PackedKind::Text: values.emplace_back(std::string(cell)); break;
      case PackedKind::Decimal: values.emplace_back(rt::val(cell)); break;
      // Cents read back are divided by 100 and rounded to two decimals: "    1250" gives 12.5.
      case PackedKind::Cents: values.emplace_back(rt::round_half_away(rt::val(cell) / 100, 2)); break;
      case PackedKind::Blank: values.emplace_back(0.0); break;
    }
  }
  return values;
}

}  // namespace taxelia
