/*
 * Moves the seven simplified-regime rows between their packed working copies (MSIMn, MSIMCUOn,
 * MSIMREDUn) and the per-column global lists a screen edits. load_simplified_lists declares and
 * fills the lists, simplified_row_from_lists rebuilds a row from them, and the fit check and
 * pack_simplified_lists pack it back through pack_simplified_row. Loading must come first, since
 * the others read list elements by name. The quota and reduction live outside the packed text, in
 * their own working copies.
 */
#include "models/vat/simplified/simplified_lists.h"

#include <vector>

#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

std::string numbered(const char* list, int n) { return list + std::to_string(n); }
double at(const std::string& list, int row) { return vars().number(list_item(list, row)); }

std::string activity_label(int row, IncomeLabels labels) {
  // Row 4 under FromOne is "ACTIVIDAD 1" (4 - 3), under ByRow "ACTIVIDAD 4"; module rows 1 to 3
  // keep their own number either way.
  const int n = is_module_row(row) || labels == IncomeLabels::ByRow ? row : row - kModuleRows;
  return "ACTIVIDAD " + std::to_string(n);
}

// "¡ LA CUOTA NO CABE EN LA ACTIVIDAD 1 !" and what the operator is to do.
void refuse(int row, const std::string& what, IncomeLabels labels, const char* then) {
  warn(rt::cp("¡ " + what + " NO CABE EN LA " + activity_label(row, labels) + " ! " + then));
}

}  // namespace

std::string list_item(const std::string& list, int row) { return list + "[" + std::to_string(row) + "]"; }

void load_simplified_lists() {
  std::vector<std::string> names{"A_EPIG", "A_IND1", "A_IND2", "A_CUOT", "A_REDU"};
  // Twenty-three lists in all: five named ones, A_MOD1..A_MOD7 and A_IMP1..A_IMP11, each with
  // kSimplifiedRows elements, A_EPIG of text and the rest of zeros.
  for (int n = 1; n <= 7; ++n) names.push_back(numbered("A_MOD", n));
  for (int n = 1; n <= 11; ++n) names.push_back(numbered("A_IMP", n));
  for (const std::string& name : names)
    vars().declare(name, rt::List(kSimplifiedRows, name == "A_EPIG" ? rt::Value(std::string()) : rt::Value(0.0)));
  for (int row = 1; row <= kSimplifiedRows; ++row) {
    const bool module = is_module_row(row);
    const std::string n = std::to_string(row);
    // The reduction is read only for module rows; an income row passes 0.
    const SimplifiedRow r = unpack_simplified_row(row, vars().text("MSIM" + n), vars().number("MSIMCUO" + n),
                                                  module ? vars().number("MSIMREDU" + n) : 0.0);
    // A module row whose first three epigraph characters are blank shows kEmptyEpigraph; otherwise
    // the epigraph is padded to 5 characters on a module row and 2 on an income row.
    const bool no_epigraph = module && rt::is_blank(rt::substr(r.epigraph, 1, 3));
    vars().set(list_item("A_EPIG", row), no_epigraph ? std::string(kEmptyEpigraph) : rt::padr(r.epigraph, module ? 5 : 2));
    for (int m = 1; m <= 7; ++m) vars().set(list_item(numbered("A_MOD", m), row), r.mod(m));
    for (int m = 1; m <= 11; ++m) vars().set(list_item(numbered("A_IMP", m), row), r.imp(m));
    vars().set(list_item("A_IND1", row), r.index);
    vars().set(list_item("A_IND2", row), r.percentage);
    vars().set(list_item("A_CUOT", row), r.quota);
    vars().set(list_item("A_REDU", row), r.reduction);
  }
}

SimplifiedRow simplified_row_from_lists(int row) {
  SimplifiedRow r;
  r.epigraph = vars().text(list_item("A_EPIG", row));
  for (int n = 1; n <= 7; ++n) r.mod(n) = at(numbered("A_MOD", n), row);
  for (int n = 1; n <= 11; ++n) r.imp(n) = at(numbered("A_IMP", n), row);
  r.index = at("A_IND1", row);
  r.percentage = at("A_IND2", row);
  r.quota = at("A_CUOT", row);
  // Income rows leave the reduction at 0, as unpacking does.
  if (is_module_row(row)) r.reduction = at("A_REDU", row);
  return r;
}

bool simplified_row_fits(int row, IncomeLabels labels) {
  std::string what;
  // Packs only to test the fit; the packed text is discarded and nothing is stored.
  if (pack_simplified_row(row, simplified_row_from_lists(row), &what)) return true;
  refuse(row, what, labels, "Corrija el valor");
  return false;
}

void pack_simplified_lists(int first, int last, IncomeLabels labels) {
  for (int row = first; row <= last; ++row) {
    std::string what;
    const auto packed = pack_simplified_row(row, simplified_row_from_lists(row), &what);
    const std::string n = std::to_string(row);
    if (!packed) {
      // A row that does not fit keeps its MSIMn, MSIMCUOn and MSIMREDUn as they were, and the
      // later rows are still packed.
      refuse(row, what, labels, "No se guarda la fila");
      continue;
    }
    vars().set("MSIM" + n, *packed);
    // The quota and reduction go straight from their lists, since the packed text does not hold
    // them.
    vars().set("MSIMCUO" + n, at("A_CUOT", row));
    if (is_module_row(row)) vars().set("MSIMREDU" + n, at("A_REDU", row));
  }
}

}  // namespace taxelia
