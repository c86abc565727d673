#pragma once
// Pieces of the instalment records that the record engine does not offer as such: zero
// amounts, and amounts of 17.
#include <functional>
#include <string>

#include "output/record_layout.h"

namespace taxelia::instalment {

inline constexpr std::size_t kRecordAmount = 17;

Piece amount(std::string field);
Piece computed(std::string name, std::function<double(const RecordContext&)> value);
// Seventeen "0": a box of the agency's layout the office never fills.
Piece zero_amount();

// A number field of the declaration being written.
double field(const RecordContext& c, const char* name);

}  // namespace taxelia::instalment
