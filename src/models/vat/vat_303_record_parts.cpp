/*
 * Builds the pieces the 303 record's pages are made of (amounts, rounded counts, constants and
 * one-character flags) and reads the figures those pieces need from the record context. The
 * result, the unpacked simplified rows, the fourth-quarter test and the declarant's VAT letters
 * are each worked out on first use. They are cached in one static Figures keyed by the context's
 * serial, so all boxes of the same record share them, and a context with another serial clears
 * them all.
 */
#include "models/vat/vat_303_record_parts.h"

#include "output/field_output.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"

#include <cstdint>
#include <optional>

namespace taxelia::vat303 {
namespace {

// The figures of the record being written, worked out once when a box first needs them.
struct Figures {
  // Compared with the context's serial on every access; any difference discards all cached
  // figures.
  std::uint64_t serial = 0;  // the record they were worked out for
  std::optional<Vat303Result> result;
  std::optional<std::array<SimplifiedRow, kSimplifiedRows>> rows;
  std::optional<bool> fourth_quarter;  // asked by most boxes of the simplified regime's pages
  std::optional<std::string> letters;  // asked by the pages' conditions and several boxes
};

// There is one instance for the whole program. References handed out of it, as simplified_rows and
// letters do, hold only until a context with another serial is asked for figures.
Figures& figures(const RecordContext& c) {
  static Figures f;
  if (f.serial != c.serial) {
    f = Figures{};
    f.serial = c.serial;
  }
  return f;
}

}  // namespace

Piece amount(std::string field) { return amount_field(std::move(field), kAmount); }

Piece computed(std::string name, std::function<double(const RecordContext&)> value) {
  return computed_amount(std::move(name), kAmount, std::move(value));
}

std::string record_amount(double value) {
  return record_field(rt::Value(value), {}, {.width = static_cast<int>(kAmount)});
}

// Rounds half away to a whole number before formatting, so 12.5 is written as 13.
std::string record_count(double value, std::size_t width) {
  return record_field(rt::Value(rt::round_half_away(value, 0)), {.width = static_cast<int>(width)}, {});
}

Piece count(std::string name, std::size_t width, std::function<double(const RecordContext&)> value) {
  // Every count box is rounded the same way, so scaled figures such as 12.5 from row_count end as
  // 13.
  return computed_count(std::move(name), width,
                        [value = std::move(value)](const RecordContext& c) { return rt::round_half_away(value(c), 0); });
}

// The constant is made of width '0' characters and is written as a count box.
Piece zeros(std::size_t width) { return constant("CERO", BoxKind::Count, std::string(width, '0')); }

Piece literal(std::string name, std::string text) { return constant(std::move(name), BoxKind::Text, std::move(text)); }

Piece flag(std::string name, std::function<std::string(const RecordContext&)> value) {
  return raw_text(std::move(name), 1, std::move(value));
}

double field(const RecordContext& c, std::string_view name) { return c.declaration.number(name); }

bool refund_requested(const RecordContext& c) { return c.declaration.get("DEVOLUCIO").text() == "+"; }

// The first call for a record reads all its fields through vat303_input; later calls for the same
// serial copy the cached result.
Vat303Result result_of(const RecordContext& c) {
  std::optional<Vat303Result>& result = figures(c).result;
  if (!result)
    result = vat303_result(
        vat303_input([&c](std::string_view name) { return field(c, name); }, c.declaration.get("DEVOLUCIO").text()));
  return *result;
}

const std::string& letters(const RecordContext& c) {
  std::optional<std::string>& letters = figures(c).letters;
  // Blanks around the declarant's IVA field are trimmed before it is cached, so has_letter looks
  // only at the letters themselves.
  if (!letters) letters = rt::alltrim(c.declarant.get("IVA").text());
  return *letters;
}
std::string period_part(const RecordContext& c) { return rt::substr(c.declaration.get("PERIODO").text(), 3, 2); }
bool last_period(const RecordContext& c) {
  const std::string part = period_part(c);
  // "4T" is a quarterly filer's last period, "12" a monthly filer's.
  return part == "4T" || part == "12";
}
bool fourth_quarter(const RecordContext& c) {
  std::optional<bool>& fourth = figures(c).fourth_quarter;
  // Only "4T" counts here, so a monthly filer's period "12" is not a fourth quarter for the
  // simplified boxes.
  if (!fourth) fourth = period_part(c) == "4T";
  return *fourth;
}
bool has_letter(const RecordContext& c, char letter) { return letters(c).find(letter) != std::string::npos; }

const std::array<SimplifiedRow, kSimplifiedRows>& simplified_rows(const RecordContext& c) {
  Figures& f = figures(c);
  if (f.rows) return *f.rows;
  std::array<SimplifiedRow, kSimplifiedRows> rows;
  for (int n = 1; n <= kSimplifiedRows; ++n) {
    const std::string i = std::to_string(n);
    // Only module rows read a SIMREDU field; income rows get a reduction of zero.
    const double reduction = is_module_row(n) ? field(c, "SIMREDU" + i) : 0.0;
    rows[static_cast<std::size_t>(n - 1)] =
        unpack_simplified_row(n, c.declaration.get("SIM" + i).text(), field(c, "SIMCUO" + i), reduction);
  }
  // Stores the unpacked rows in the cache and returns a reference into it, not to the local array.
  return *(f.rows = rows);
}

}  // namespace taxelia::vat303
