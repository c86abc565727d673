/*
 * Supplies the building blocks the 303's record pages use: amount and count pieces sized from the
 * model's catalogue entry, one-character flags, constant zeros, and readers of the declaration and
 * declarant being written. The result rule, the declarant's letters, the fourth-quarter test and
 * the unpacked simplified rows are each kept in a function-local PerRecord holder, built from the
 * context the first time a box asks and handed back to every later box of that record. Pages call
 * these freely inside their box lambdas.
 */
#include "models/vat/vat303/vat_303_record_parts.h"

#include "output/field_output.h"
#include "output/per_record.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "shell/model_catalogue.h"

namespace taxelia::vat303 {

std::size_t amount_width() { return static_cast<std::size_t>(model_entry("303").amounts.width); }

Piece amount(std::string field) { return amount_field(std::move(field), amount_width()); }

Piece computed(std::string name, std::function<double(const RecordContext&)> value) {
  return computed_amount(std::move(name), amount_width(), std::move(value));
}

std::string record_amount(double value) {
  return record_field(rt::Value(value), {}, model_entry("303").amounts);
}

std::string record_count(double value, std::size_t width) {
  // The value is rounded half away to a whole number and written with only a width, without the
  // model's amount format.
  return record_field(rt::Value(rt::round_half_away(value, 0)), {.width = static_cast<int>(width)}, {});
}

Piece count(std::string name, std::size_t width, std::function<double(const RecordContext&)> value) {
  return computed_count(std::move(name), width,
                        [value = std::move(value)](const RecordContext& c) { return rt::round_half_away(value(c), 0); });
}

// A count box of the given width filled with '0' characters.
Piece zeros(std::size_t width) { return constant("CERO", BoxKind::Count, std::string(width, '0')); }

Piece literal(std::string name, std::string text) { return constant(std::move(name), BoxKind::Text, std::move(text)); }

Piece flag(std::string name, std::function<std::string(const RecordContext&)> value) {
  return raw_text(std::move(name), 1, std::move(value));
}

double field(const RecordContext& c, std::string_view name) { return c.declaration.number(name); }

// True only for exactly "+"; since the entry blanks DEVOLUCIO at each save, a stored "+" comes
// only from the refund prompt after that save.
bool refund_requested(const RecordContext& c) { return c.declaration.get("DEVOLUCIO").text() == "+"; }

// The figures below are worked out once for each record written, when a box first needs them.
Vat303Result result_of(const RecordContext& c) {
  // The rule reads every field from the declaration in the context, with the stored DEVOLUCIO as
  // the refund answer.
  static PerRecord<Vat303Result> result([](const RecordContext& r) {
    return vat303_result(
        vat303_input([&r](std::string_view name) { return field(r, name); }, r.declaration.get("DEVOLUCIO").text()));
  });
  return result(c);
}

// Asked by the pages' conditions and several boxes.
const std::string& letters(const RecordContext& c) {
  static PerRecord<std::string> letters(
      [](const RecordContext& r) { return rt::alltrim(r.declarant.get("IVA").text()); });
  return letters(c);
}
std::string period_part(const RecordContext& c) { return rt::substr(c.declaration.get("PERIODO").text(), 3, 2); }
bool last_period(const RecordContext& c) {
  const std::string part = period_part(c);
  // "4T" closes a quarterly year and "12" a monthly one.
  return part == "4T" || part == "12";
}
// Asked by most boxes of the simplified regime's pages.
bool fourth_quarter(const RecordContext& c) {
  // Only "4T" counts here, so a monthly "12" is not a fourth quarter.
  static PerRecord<bool> fourth([](const RecordContext& r) { return period_part(r) == "4T"; });
  return fourth(c);
}
bool has_letter(const RecordContext& c, char letter) { return letters(c).find(letter) != std::string::npos; }

const std::array<SimplifiedRow, kSimplifiedRows>& simplified_rows(const RecordContext& c) {
  static PerRecord<std::array<SimplifiedRow, kSimplifiedRows>> rows([](const RecordContext& r) {
    std::array<SimplifiedRow, kSimplifiedRows> unpacked;
    // Rows are numbered from 1 and stored at index n - 1.
    for (int n = 1; n <= kSimplifiedRows; ++n)
      unpacked[static_cast<std::size_t>(n - 1)] = declared_simplified_row(r.declaration, n);
    return unpacked;
  });
  return rows(c);
}

}  // namespace taxelia::vat303
