/*
 * Packs and unpacks the seven simplified-regime rows as fixed 168-character texts, choosing a
 * module or an income layout by row number. Both layouts share the same column widths and differ
 * only in how some columns are read.
 */
#include "models/vat/summary_390_simplified.h"

#include <vector>

#include "declarants/packed_row.h"
#include "runtime/text/strings.h"

namespace taxelia {
namespace {

// 5 + 7×9 + 10×8 + 2×6 + 8 = 168. The columns are the code and seven units columns (two decimals
// on module rows, cents then whole numbers on income rows). Then come ten amounts in cents, two
// indexes with three decimals, and A_IMP11, which is blank on income rows.
std::vector<PackedColumn> columns(bool module) {
  std::vector<PackedColumn> c{{5, PackedKind::Text}};
  c.push_back(module ? PackedColumn{9, PackedKind::Decimal, 2} : PackedColumn{9, PackedKind::Cents});
  for (int k = 2; k <= 7; ++k) c.push_back({9, PackedKind::Decimal, module ? 2 : 0});
  for (int k = 1; k <= 10; ++k) c.push_back({8, PackedKind::Cents});
  c.push_back({6, PackedKind::Decimal, 3});
  c.push_back({6, PackedKind::Decimal, 3});
  c.push_back(module ? PackedColumn{8, PackedKind::Cents} : PackedColumn{8, PackedKind::Blank});
  return c;
}

const PackedRow& layout(int row) {
  static const PackedRow module(kSimplifiedRowLength, columns(true));
  static const PackedRow income(kSimplifiedRowLength, columns(false));
  return is_module_row(row) ? module : income;
}

}  // namespace

SimplifiedRow unpack_simplified(std::string_view packed, int row) {
  const std::vector<rt::Value> v = layout(row).unpack(packed);
  SimplifiedRow r;
  r.code = v[0].text();
  // Values are taken by position: 0 the code, 1–7 the units, 8–17 the amounts, 18 and 19 the
  // indexes, 20 A_IMP11.
  for (std::size_t k = 0; k < r.mod.size(); ++k) r.mod[k] = v[1 + k].number();
  for (std::size_t k = 0; k < r.imp.size(); ++k) r.imp[k] = v[8 + k].number();
  r.ind1 = v[18].number();
  r.ind2 = v[19].number();
  r.imp11 = v[20].number();
  return r;
}

std::optional<std::string> pack_simplified(const SimplifiedRow& r, int row) {
  std::vector<rt::Value> v{rt::Value(r.code)};
  for (double m : r.mod) v.emplace_back(m);
  for (double i : r.imp) v.emplace_back(i);
  v.emplace_back(r.ind1);
  v.emplace_back(r.ind2);
  v.emplace_back(r.imp11);
  return layout(row).pack(v);
}

bool simplified_code_blank(std::string_view packed, int row) {
  return rt::is_blank(rt::substr(packed, 1, is_module_row(row) ? 3 : 2));
}

}  // namespace taxelia
