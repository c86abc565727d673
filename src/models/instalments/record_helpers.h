#pragma once
// Pieces of the instalment records that the record engine does not offer as such: zero
// amounts, and amounts of the models' width.
#include <functional>
#include <string>

#include "output/record_layout.h"

namespace taxelia::instalment {

// The width of the instalment returns' amounts, as their catalogue entries give it (the three
// are made alike).
std::size_t record_amount_width();

Piece amount(std::string field);
Piece computed(std::string name, std::function<double(const RecordContext&)> value);
// A zero amount: a box of the agency's layout the office never fills.
Piece zero_amount();

// A number field of the declaration being written.
double field(const RecordContext& c, const char* name);

}  // namespace taxelia::instalment
