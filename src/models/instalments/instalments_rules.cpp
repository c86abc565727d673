/*
 * Computes the figures the instalment screens and records share: the reductions of earlier
 * quarters, a 131 activity's percentage, whether a heading is blank and the type letter; each
 * function stands alone and keeps no state.
 */
#include "models/instalments/instalments_rules.h"

#include <algorithm>

#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace taxelia {

EarlierReductions apply_earlier_reductions(double d, double earlier_losses, double housing) {
  if (d <= 0) return {0, 0, d};
  EarlierReductions out;
  out.earlier_losses = std::min(earlier_losses, d);
  // Worked: D 1000, losses 300, housing 200 gives 300, 200 and 500; D 100 with losses 300 takes
  // 100 of the losses, leaves -200, so housing takes 0 and the result is 0.
  const double left = rt::round_half_away(d - earlier_losses, 2);
  out.housing = left > 0 ? std::min(housing, left) : 0;
  out.result = std::max(0.0, rt::round_half_away(left - housing, 2));
  return out;
}

int activity_percentage(double employees) {
  if (employees <= 0) return 2;
  return employees == 1 ? 3 : 4;
}

bool heading_blank(std::string_view heading) { return rt::is_blank(rt::substr(heading, 1, 3)); }

char instalment_type_letter(double result, std::string_view account, std::string_view option,
                            std::string_view quarter) {
  // The "N" test comes first, so every output, the internet file included, gets "N" for a zero
  // result or a fourth-quarter negative one.
  if (result == 0 || (result < 0 && quarter == "4T")) return 'N';
  if (option != "6") return ' ';
  if (result < 0) return 'B';
  return rt::is_blank(account) ? 'I' : 'U';
}

}  // namespace taxelia
