/*
 * Packs and unpacks the simplified-regime rows through two fixed layouts, one for module rows 1..3
 * and one for income rows 4..7, built once and chosen by row number. Values go in column order:
 * code, seven units, ten amounts, index, percentage and the minimum-quota addition (A_IMP11), so
 * the constants below index both the values packed and the vector unpacked. The quota and
 * reduction travel beside the packed text, not in it. The last helpers compute a module row's
 * minimum quota and read an epigraph's number and code.
 */
#include "models/vat/simplified/simplified_rows.h"

#include <string>
#include <vector>

#include "runtime/text/strings.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number.h"

namespace taxelia {
namespace {

// Column indices: 0 the code, 1..7 the units, 8..17 the ten amounts, 18 the index, 19 the
// percentage, 20 the addition.
constexpr std::size_t kCode = 0, kFirstUnit = 1, kFirstAmount = 8, kIndex = 18, kPercentage = 19, kMinimum = 20;

PackedRow layout(bool module) {
  std::vector<PackedColumn> columns{{5, PackedKind::Text}};
  // Income rows keep the income in cents and the six units that do not apply as whole zeros.
  columns.push_back(module ? PackedColumn{9, PackedKind::Decimal, 2} : PackedColumn{9, PackedKind::Cents});
  for (int n = 2; n <= 7; ++n) columns.push_back({9, PackedKind::Decimal, module ? 2 : 0});
  for (int n = 1; n <= 10; ++n) columns.push_back({8, PackedKind::Cents});
  columns.push_back({6, PackedKind::Decimal, 3});
  columns.push_back({6, PackedKind::Decimal, 3});
  columns.push_back(module ? PackedColumn{8, PackedKind::Cents} : PackedColumn{8, PackedKind::Blank});
  // The widths add up to 168: 5 + 7×9 + 10×8 + 6 + 6 + 8.
  return PackedRow(kPackedRowLength, std::move(columns));
}

// A column of a row in the words of the screens that edit it ("LA CUOTA").
std::string column_words(int row, std::size_t column) {
  const bool module = is_module_row(row);
  if (column == kCode) return module ? "EL EPIGRAFE" : "EL CODIGO";
  if (column < kFirstAmount) {
    const std::size_t n = column - kFirstUnit + 1;
    // Column 1 on an income row is the income; columns 2..7 are module units 2..7 on either kind
    // of row.
    return module || n > 1 ? "LAS UNIDADES DEL MODULO " + std::to_string(n) : "LOS INGRESOS";
  }
  if (column < kIndex) {
    // Column 15, for example, is amount 8: the sum of quotas on a module row, the accrued quota on
    // an income row.
    const std::size_t n = column - kFirstAmount + 1;
    if (n <= 7) return "LA CUOTA DEL MODULO " + std::to_string(n);
    if (n == 8) return module ? "LA SUMA DE CUOTAS" : "LA CUOTA DEVENGADA";
    return n == 9 ? "EL IMPORTE A DEDUCIR" : "LA CUOTA";
  }
  if (column == kIndex) return "EL INDICE";
  if (column == kPercentage) return "EL PORCENTAJE";
  return "EL INCREMENTO";
}

}  // namespace

bool is_module_row(int row) { return row >= 1 && row <= kModuleRows; }

const PackedRow& packed_row_layout(int row) {
  static const PackedRow module = layout(true);
  static const PackedRow income = layout(false);
  // Any row outside 1..3 gets the income layout.
  return is_module_row(row) ? module : income;
}

SimplifiedRow unpack_simplified_row(int row, std::string_view packed, double quota, double reduction) {
  const PackedRow& layout = packed_row_layout(row);
  SimplifiedRow out;
  if (rt::is_blank(packed)) {
    // A row never filled in, as most are: a blank code and every value 0, as unpacked.
    out.epigraph.assign(layout.columns()[kCode].width, ' ');
  } else {
    const std::vector<rt::Value> v = layout.unpack(packed);
    out.epigraph = v[kCode].text();
    for (std::size_t n = 0; n < 7; ++n) out.units[n] = v[kFirstUnit + n].number();
    for (std::size_t n = 0; n < 10; ++n) out.amounts[n] = v[kFirstAmount + n].number();
    // The last packed column goes into the eleventh amount (A_IMP11), not next to the index and
    // percentage.
    out.amounts[10] = v[kMinimum].number();
    out.index = v[kIndex].number();
    out.percentage = v[kPercentage].number();
  }
  out.quota = quota;
  if (is_module_row(row)) {
    out.reduction = reduction;
    // This also applies to a blank row, whose index is 0. An income row keeps its index and
    // ignores the reduction passed in.
    if (out.index == 0) out.index = 1;
  }
  return out;
}

SimplifiedRow declared_simplified_row(const rt::Table& declaration, int row) {
  const std::string n = std::to_string(row);
  const double reduction = is_module_row(row) ? declaration.number("SIMREDU" + n) : 0.0;
  return unpack_simplified_row(row, declaration.get("SIM" + n).text(), declaration.number("SIMCUO" + n), reduction);
}

std::optional<std::string> pack_simplified_row(int row, const SimplifiedRow& r, std::string* what) {
  // An income row packs only the first two epigraph characters, its activity code.
  std::vector<rt::Value> values{rt::Value(is_module_row(row) ? r.epigraph : rt::substr(r.epigraph, 1, 2))};
  for (double unit : r.units) values.emplace_back(unit);
  for (std::size_t n = 0; n < 10; ++n) values.emplace_back(r.amounts[n]);
  values.emplace_back(r.index);
  values.emplace_back(r.percentage);
  values.emplace_back(r.amounts[10]);
  std::size_t refused = 0;
  std::optional<std::string> packed = packed_row_layout(row).pack(values, &refused);
  // `refused` holds the index of the column that failed, turned into the screen's words; `what` is
  // left untouched on success or when null.
  if (!packed && what != nullptr) *what = column_words(row, refused);
  return packed;
}

double minimum_quota(const SimplifiedRow& r) {
  // Worked: A_IMP8 1000, index 1 and 20 % give 200.00; with A_IMP11 50 the minimum is 250.00. Each
  // step is rounded to the cent in decimal arithmetic.
  const double quota = rt::round_half_away(rt::Decimal(r.imp(8)) * r.index * rt::percent(r.percentage), 2);
  return rt::round_half_away(rt::Decimal(quota) + r.imp(11), 2);
}

// "691.9" gives 691.
int epigraph_number(std::string_view epigraph) { return static_cast<int>(rt::val(rt::substr(epigraph, 1, 3))); }

std::string epigraph_code(std::string_view epigraph) { return rt::substr(epigraph, 1, 3) + rt::substr(epigraph, 5, 1); }

}  // namespace taxelia
