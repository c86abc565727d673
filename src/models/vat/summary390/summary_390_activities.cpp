/*
 * Converts a 390 activity between its packed text and its fields, and turns its codes into the
 * forms the record uses. unpack_activity and pack_activity share one layout, by 1-based positions:
 * description 25, type 1, epigraph 6, pro-rata 1, percentage 3, cnae 3, operations 10 and
 * deductible 10, which makes 59 characters.
 */
#include "models/vat/summary390/summary_390_activities.h"

#include <array>
#include <utility>

#include "runtime/text/strings.h"
#include "runtime/value/number.h"

namespace taxelia {

Activity unpack_activity(std::string_view packed) {
  // Padding first keeps every substring within the text, so a short text unpacks without running
  // off its end.
  const std::string p = rt::padr(packed, kActivityLength);
  return {rt::substr(p, 1, 25),  rt::substr(p, 26, 1),         rt::substr(p, 27, 6),
          rt::substr(p, 33, 1),  rt::val(rt::substr(p, 34, 3)), rt::substr(p, 37, 3),
          rt::val(rt::substr(p, 40, 10)), rt::val(rt::substr(p, 50, 10))};
}

std::string pack_activity(const Activity& a) {
  // The description is uppercased, a cnae that has_cnae rejects is stored as blanks, and the
  // numbers are written as whole numbers of widths 3 and 10.
  return rt::padr(rt::upper(a.description), 25) + rt::padr(a.type, 1) + rt::padr(a.epigraph, 6) +
         rt::padr(a.prorata, 1) + rt::str(a.percentage, 3, 0) + rt::padr(has_cnae(a.cnae) ? a.cnae : "", 3) +
         rt::str(a.operations, 10, 0) + rt::str(a.deductible, 10, 0);
}

bool has_cnae(std::string_view cnae) {
  const std::string code = rt::alltrim(cnae);
  // ".00" counts as no code, like a blank one.
  return !code.empty() && code != ".00";
}

std::string activity_key(std::string_view type) {
  static constexpr std::array<std::pair<char, std::string_view>, 11> kKeys{{{'1', "A01"},
                                                                            {'2', "A02"},
                                                                            {'3', "A03"},
                                                                            {'4', "A04"},
                                                                            {'5', "A05"},
                                                                            {'6', "B01"},
                                                                            {'7', "B02"},
                                                                            {'8', "B03"},
                                                                            {'9', "B04"},
                                                                            {'0', "B05"},
                                                                            {'-', "B  "}}};
  // '1' to '5' give A01 to A05, '6' to '9' and '0' give B01 to B05, and '-' gives "B  "; anything
  // else, an empty or longer type included, gives three blanks.
  if (type.size() == 1)
    for (const auto& [code, key] : kKeys)
      if (code == type[0]) return std::string(key);
  return "   ";
}

std::string activity_epigraph(std::string_view epigraph) {
  const std::string e = rt::padr(epigraph, 6);
  if (rt::is_blank(e.substr(0, 3))) return "    ";
  // "691.9" gives "6919": a dot in the fourth place is skipped for the fifth character; without a
  // dot the fourth character is taken.
  return e.substr(0, 3) + (e[3] == '.' ? e[4] : e[3]);
}

std::string type_of_declarant_class(std::string_view activity_class) {
  static constexpr std::array<std::pair<char, char>, 4> kTypes{{{'1', '3'}, {'2', '5'}, {'3', '1'}, {'4', '6'}}};
  if (activity_class.size() == 1)
    for (const auto& [from, to] : kTypes)
      if (from == activity_class[0]) return std::string(1, to);
  // A class outside 1..4, or one that is not a single character, comes back unchanged.
  return std::string(activity_class);
}

}  // namespace taxelia
