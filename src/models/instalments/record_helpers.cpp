/*
 * Builds record pieces for the instalment records, taking the amount width from the 130's
 * catalogue entry for every piece, so each amount has that width whichever record uses it.
 */
#include "models/instalments/record_helpers.h"

#include "output/field_output.h"
#include "shell/model_catalogue.h"

namespace taxelia::instalment {

std::size_t record_amount_width() { return static_cast<std::size_t>(model_entry("130").amounts.width); }

Piece amount(std::string field) { return amount_field(std::move(field), record_amount_width()); }

Piece computed(std::string name, std::function<double(const RecordContext&)> value) {
  return computed_amount(std::move(name), record_amount_width(), std::move(value));
}

Piece zero_amount() {
  // Always zero, under the name "CERO", with the shared amount width.
  return computed("CERO", [](const RecordContext&) { return 0.0; });
}

double field(const RecordContext& c, const char* name) { return c.declaration.number(name); }

}  // namespace taxelia::instalment
