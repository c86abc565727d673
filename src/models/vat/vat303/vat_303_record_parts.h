#pragma once
// What the pages of the 303's electronic record share: amounts of the model's width, counts, the result rule
// on the declaration being written, the declarant's VAT letters and the period.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "models/vat/simplified/simplified_rows.h"
#include "models/vat/vat_result.h"
#include "output/record_layout.h"

namespace taxelia::vat303 {

// The width of the 303's amounts, as its catalogue entry gives it.
std::size_t amount_width();

Piece amount(std::string field);
Piece computed(std::string name, std::function<double(const RecordContext&)> value);
// A whole number written with leading zeros in its width (a rate × 100 is rounded first).
Piece count(std::string name, std::size_t width, std::function<double(const RecordContext&)> value);
Piece zeros(std::size_t width);
// The characters of an amount and of a count of a width.
std::string record_amount(double value);
std::string record_count(double value, std::size_t width);
// One character (or a few) written as they are.
Piece literal(std::string name, std::string text);
Piece flag(std::string name, std::function<std::string(const RecordContext&)> value);

double field(const RecordContext& c, std::string_view name);
// The result rule on the declaration being written (worked out once a record).
Vat303Result result_of(const RecordContext& c);
bool refund_requested(const RecordContext& c);

// The declarant's VAT letters, the declaration's period part ("1T".."4T", "01".."12") and
// whether it is the year's last period.
const std::string& letters(const RecordContext& c);
std::string period_part(const RecordContext& c);
bool last_period(const RecordContext& c);
bool fourth_quarter(const RecordContext& c);
bool has_letter(const RecordContext& c, char letter);

// The seven simplified-regime rows of the declaration being written (unpacked once a record).
const std::array<SimplifiedRow, kSimplifiedRows>& simplified_rows(const RecordContext& c);

// Whether the return carries the year's 390 (pages 4 and 5): the last period's of a declarant
// exempt from the 390 (letter G); and whether the declarant's 390 of the year exists.
bool needs_annual_summary(const RecordContext& c);
bool annual_summary_exists(int declarant);

// Pages: the general regime (1), the simplified regime (2, written once or twice), the result
// (3), and the annual information of the 390 (4 and 5).
Page general_page();
std::vector<Page> simplified_pages();
Page result_page();
std::vector<Page> annual_pages();

}  // namespace taxelia::vat303
