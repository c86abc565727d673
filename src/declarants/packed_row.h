#pragma once
// A packed row: several values kept side by side in one text field of a declaration, each in
// a column of fixed width (the simplified-regime rows of the VAT returns keep a whole activity
// in 168 characters). Packing refuses a value its column cannot hold, so that a stored row
// never carries asterisks or a value cut short; unpacking reads the columns back.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/value.h"

namespace taxelia {

enum class PackedKind {
  Text,     // the text as it is, padded with blanks on the right (cut to the width never)
  Decimal,  // a number right-aligned with `decimals` decimals, as STR() writes it
  Cents,    // an amount in whole cents: value × 100 right-aligned, no decimals
  Blank,    // not written: blanks, read back as 0
};

struct PackedColumn {
  std::size_t width;
  PackedKind kind;
  int decimals = 0;  // Decimal only
};

class PackedRow {
 public:
  // The columns must fill the row's length exactly; std::logic_error otherwise.
  PackedRow(std::size_t length, std::vector<PackedColumn> columns);

  std::size_t length() const { return length_; }
  const std::vector<PackedColumn>& columns() const { return columns_; }

  // One value for each column (a text for Text, a number otherwise; a Blank column's value is
  // not read). Nothing when a value does not fit its column, `refused` then telling which
  // column (counting from 0).
  std::optional<std::string> pack(const std::vector<rt::Value>& values, std::size_t* refused = nullptr) const;

  // The values of a packed text, one for each column; a text shorter than the row reads as if
  // padded with blanks. Numbers of Cents columns come back divided by 100 and rounded to the cent.
  std::vector<rt::Value> unpack(std::string_view text) const;

 private:
  std::size_t length_;
  std::vector<PackedColumn> columns_;
};

}  // namespace taxelia
