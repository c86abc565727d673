#pragma once
// The kinds of field the edition's tables are made of, so that each structure reads as a list
// of names and widths.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "runtime/table/field.h"

namespace taxelia::tables {

// Euros with cents. Wide enough for every amount a screen shows (at most "99,999,999.99"),
// for a sign in front of it, and for the sums of a year's returns that the annual summaries
// store.
inline constexpr std::size_t kAmountWidth = 14;

inline rt::FieldSpec text(std::string name, std::size_t width) { return {std::move(name), 'C', width, 0}; }
inline rt::FieldSpec number(std::string name, std::size_t width, int decimals = 0) {
  return {std::move(name), 'N', width, decimals};
}
inline rt::FieldSpec amount(std::string name) { return number(std::move(name), kAmountWidth, 2); }
inline rt::FieldSpec date(std::string name) { return {std::move(name), 'D', 8, 0}; }

// The seven rows of the VAT simplified regime, as the 303 and the 390 keep them: each row
// packed into SIM1..SIM7 (168 characters) followed by its quota SIMCUO1..SIMCUO7.
inline void add_simplified_regime_rows(std::vector<rt::FieldSpec>& fields) {
  for (int row = 1; row <= 7; ++row) {
    fields.push_back(text("SIM" + std::to_string(row), 168));
    fields.push_back(amount("SIMCUO" + std::to_string(row)));
  }
}

}  // namespace taxelia::tables
