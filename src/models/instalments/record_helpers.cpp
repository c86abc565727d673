#include "models/instalments/record_helpers.h"

#include "output/field_output.h"

namespace taxelia::instalment {

Piece amount(std::string field) { return amount_field(std::move(field), kRecordAmount); }

Piece computed(std::string name, std::function<double(const RecordContext&)> value) {
  return computed_amount(std::move(name), kRecordAmount, std::move(value));
}

Piece zero_amount() {
  return computed("CERO", [](const RecordContext&) { return 0.0; });
}

double field(const RecordContext& c, const char* name) { return c.declaration.number(name); }

}  // namespace taxelia::instalment
