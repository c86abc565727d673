// Page 2 of the 303's record: the simplified regime. The first page carries income rows 4 and 5,
// module activities 1 and 2 and the block's summary; a second one, marked "C", follows with
// income rows 6 and 7, module activity 3 and an empty fourth slot when any of those is used.
#include <numeric>

#include "models/vat/vat303/vat_303_record_parts.h"
#include "runtime/value/number.h"

namespace taxelia::vat303 {
namespace {

// Width of one module activity slot. The "C" page's empty fourth slot writes it as five blanks,
// where the 4-character epigraph and the 1-character special flag go, followed by kModuleBlock - 5
// zeros.
constexpr std::size_t kModuleBlock = 346;

using Rows = std::array<SimplifiedRow, kSimplifiedRows>;
using RowFigure = std::function<double(const SimplifiedRow&, bool fourth)>;

// Rows are numbered from 1, so row 3 reads rows[2].
const SimplifiedRow& row_of(const Rows& rows, int row) { return rows[static_cast<std::size_t>(row - 1)]; }

// A box of a row, computed from its unpacked values and the quarter.
Piece row_amount(int row, const std::string& name, RowFigure figure) {
  // The box name is the given name plus the row number, so "CUOTA" for row 4 is "CUOTA4". Row and
  // figure are captured by value because the piece is evaluated later, once per record, with that
  // record's rows and quarter.
  return computed(name + std::to_string(row), [row, figure](const RecordContext& c) {
    return figure(row_of(simplified_rows(c), row), fourth_quarter(c));
  });
}
// Same as row_amount, but written as a count of the given width, which count rounds to a whole
// number.
Piece row_count(int row, const std::string& name, std::size_t width, RowFigure figure) {
  return count(name + std::to_string(row), width, [row, figure](const RecordContext& c) {
    return figure(row_of(simplified_rows(c), row), fourth_quarter(c));
  });
}

// Boxes that belong to the other kind of quarter still exist on the page; this writes them as
// zero.
double when(bool yes, double value) { return yes ? value : 0.0; }

// The first four boxes are always filled; of the last four, the first pair is filled in quarters
// one to three and the second pair in the fourth, with the unused pair giving zero.
void add_income_row(std::vector<Piece>& p, int row) {
  p.push_back(row_count(row, "ACTIVIDAD", 2, [](const SimplifiedRow& r, bool) {
    // The activity code is the numeric value of the epigraph's first two characters.
    return rt::val(r.epigraph.substr(0, 2));
  }));
  p.push_back(row_amount(row, "INGRESOS", [](const SimplifiedRow& r, bool) { return r.mod(1); }));
  // The index is written with five implied decimals: 1 becomes 100000, 0.75 becomes 75000.
  p.push_back(row_count(row, "INDICE", 6, [](const SimplifiedRow& r, bool) { return r.index * 100000; }));
  p.push_back(row_amount(row, "IMP8_", [](const SimplifiedRow& r, bool) { return r.imp(8); }));
  // A percentage of 4.5 is written as 450.
  p.push_back(row_count(row, "PORCENTAJE", 5, [](const SimplifiedRow& r, bool q4) { return when(!q4, r.percentage * 100); }));
  p.push_back(row_amount(row, "CUOTA", [](const SimplifiedRow& r, bool q4) { return when(!q4, r.quota); }));
  p.push_back(row_amount(row, "IMP9_", [](const SimplifiedRow& r, bool q4) { return when(q4, r.imp(9)); }));
  p.push_back(row_amount(row, "CUOTA4T", [](const SimplifiedRow& r, bool q4) { return when(q4, r.quota); }));
}

// Epigraphs starting "691.9" or "722" get the flag "1", every other one a blank.
bool special_epigraph(std::string_view epigraph) {
  return epigraph.substr(0, 5) == "691.9" || epigraph.substr(0, 3) == "722";
}

// Whether a module activity's correcting index is written: it has an epigraph and an index
// other than 1 (an index below 1 is written in the fourth quarter as in the others).
bool index_written(const SimplifiedRow& r) { return epigraph_number(r.epigraph) != 0 && r.index != 1; }

void add_module_block(std::vector<Piece>& p, int row) {
  p.push_back(computed_text("EPIGRAFE" + std::to_string(row), 4, [row](const RecordContext& c) {
    return epigraph_code(row_of(simplified_rows(c), row).epigraph);
  }));
  p.push_back(flag("ESPECIAL" + std::to_string(row), [row](const RecordContext& c) {
    return std::string(special_epigraph(row_of(simplified_rows(c), row).epigraph) ? "1" : " ");
  }));
  // Seven unit and amount pairs, each named after its module and the row, e.g. "UNIDADES3_1" and
  // "IMP3_1" for module 3 of row 1. Units are written with two implied decimals, so 2.5 units
  // becomes 250.
  for (int m = 1; m <= 7; ++m) {
    p.push_back(row_count(row, "UNIDADES" + std::to_string(m) + "_", 10,
                          [m](const SimplifiedRow& r, bool) { return r.mod(m) * 100; }));
    p.push_back(row_amount(row, "IMP" + std::to_string(m) + "_", [m](const SimplifiedRow& r, bool) { return r.imp(m); }));
  }
  p.push_back(row_amount(row, "IMP8_", [](const SimplifiedRow& r, bool) { return r.imp(8); }));
  p.push_back(row_amount(row, "REDUCCION", [](const SimplifiedRow& r, bool) { return r.reduction; }));
  // An index of 0.9 is written as 90, while an index of exactly 1, or a row without an epigraph,
  // is written as 0.
  p.push_back(row_count(row, "INDICE", 3,
                        [](const SimplifiedRow& r, bool q4) { return when(!q4 && index_written(r), r.index * 100); }));
  p.push_back(row_count(row, "PORCENTAJE", 5, [](const SimplifiedRow& r, bool q4) { return when(!q4, r.percentage * 100); }));
  p.push_back(row_amount(row, "CUOTA", [](const SimplifiedRow& r, bool q4) { return when(!q4, r.quota); }));
  p.push_back(row_amount(row, "IMP9_", [](const SimplifiedRow& r, bool q4) { return when(q4, r.imp(9)); }));
  p.push_back(row_count(row, "INDICE4T", 3,
                        [](const SimplifiedRow& r, bool q4) { return when(q4 && index_written(r), r.index * 100); }));
  p.push_back(row_amount(row, "IMP10_", [](const SimplifiedRow& r, bool q4) { return when(q4, r.imp(10)); }));
  p.push_back(row_count(row, "PORCENTAJE4T", 5, [](const SimplifiedRow& r, bool q4) { return when(q4, r.percentage * 100); }));
  p.push_back(row_amount(row, "IMP11_", [](const SimplifiedRow& r, bool q4) { return when(q4, r.imp(11)); }));
  // The minimum quota is written only in the fourth quarter.
  p.push_back(row_amount(row, "MINIMA", [](const SimplifiedRow& r, bool q4) { return when(q4, minimum_quota(r)); }));
  p.push_back(row_amount(row, "CUOTA4T", [](const SimplifiedRow& r, bool q4) { return when(q4, r.quota); }));
}

// Adds the quota of every row, income and module rows alike, and rounds once to the cent.
double quota_sum(const RecordContext& c) {
  const Rows& rows = simplified_rows(c);
  return rt::round_half_away(
      std::accumulate(rows.begin(), rows.end(), 0.0, [](double s, const SimplifiedRow& r) { return s + r.quota; }), 2);
}

void add_summary(std::vector<Piece>& p) {
  // Exactly one of these two boxes carries the sum; the other is zero, depending on the quarter.
  p.push_back(computed("SUMA_CUOTAS", [](const RecordContext& c) { return when(!fourth_quarter(c), quota_sum(c)); }));
  p.push_back(computed("SUMA_CUOTAS4T", [](const RecordContext& c) { return when(fourth_quarter(c), quota_sum(c)); }));
  p.push_back(computed("SIMCUOTRI", [](const RecordContext& c) { return when(fourth_quarter(c), field(c, "SIMCUOTRI")); }));
  // With quotas of 1200.00 and SIMCUOTRI of 900.00, the fourth quarter writes 300.00.
  p.push_back(computed("DIFERENCIA4T", [](const RecordContext& c) {
    return when(fourth_quarter(c), rt::round_half_away(quota_sum(c) - field(c, "SIMCUOTRI"), 2));
  }));
  for (const char* f : {"SIMDEVADQ", "SIMDEVINM", "SIMDEVSUJ"}) p.push_back(amount(f));
  p.push_back(computed("DEVENGADO_SIMPLIFICADO", [](const RecordContext& c) { return result_of(c).simplified_accrued; }));
  for (const char* f : {"SIMDEDINM", "SIMDEDREG"}) p.push_back(amount(f));
  p.push_back(computed("DEDUCIBLE_SIMPLIFICADO", [](const RecordContext& c) { return result_of(c).simplified_deductible; }));
  p.push_back(computed("RESULTADO_SIMPLIFICADO", [](const RecordContext& c) { return result_of(c).simplified; }));
}

bool second_page_needed(const RecordContext& c) {
  const Rows& rows = simplified_rows(c);
  const auto code = [&rows](int row) { return rt::val(row_of(rows, row).epigraph.substr(0, 2)); };
  // A second page is needed when income row 6 or 7 has a non-zero activity code, or when module
  // row 3 has an epigraph.
  return code(6) != 0 || code(7) != 0 || epigraph_number(row_of(rows, 3).epigraph) != 0;
}

// Page 1 takes income rows 2*1+2 = 4 and 5 and module row 1; page 2 takes income rows 6 and 7 and
// module row 3.
Page simplified_page(int page) {
  std::vector<Piece> p{tag("<T30302000>"), literal("COMPLEMENTARIA", page == 1 ? " " : "C")};
  add_income_row(p, 2 * page + 2);
  add_income_row(p, 2 * page + 3);
  add_module_block(p, 2 * page - 1);
  if (page == 1) {
    add_module_block(p, 2);
    add_summary(p);
  } else {
    // In the place where page 1 has module row 2 and its summary, page 2 writes an empty slot and
    // 204 zeros.
    p.push_back(literal("EPIGRAFE4", std::string(5, ' ')));
    p.push_back(zeros(kModuleBlock - 5));
    p.push_back(zeros(204));
  }
  p.push_back(filler(590));
  p.push_back(tag("</T30302000>"));
  Page out{1706, std::move(p)};
  // Page 1 appears whenever the declarant's VAT letters include D; page 2 also needs one of the
  // rows that only it carries.
  out.present = page == 1 ? std::function<bool(const RecordContext&)>([](const RecordContext& c) { return has_letter(c, 'D'); })
                          : [](const RecordContext& c) { return has_letter(c, 'D') && second_page_needed(c); };
  return out;
}

}  // namespace

// Both pages are always listed; the second is left out of a record only by its present condition.
std::vector<Page> simplified_pages() { return {simplified_page(1), simplified_page(2)}; }

}  // namespace taxelia::vat303
