#include "shell/tax_id.h"

#include <algorithm>

#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

// Writes the verdict's identifier into the variable (kept at the variable's own width when it
// is wider than the identifier) and tells the operator why an identifier was refused as it is.
bool settle(std::string_view var, const TaxIdVerdict& verdict) {
  if (verdict.value) {
    rt::Value& target = rt::globals().ref(var);
    target = rt::padr(*verdict.value, std::max(verdict.value->size(), target.text().size()));
  }
  switch (verdict.fault) {
    case TaxIdFault::WrongEntityLetter:
      alert();
      break;
    case TaxIdFault::TooManyDigits:
      warn(rt::cp("NIF incorrecto: el número tiene más de 8 cifras"));
      break;
    case TaxIdFault::None:
    case TaxIdFault::NotAccepted:
      break;
  }
  return verdict.accepted;
}

}  // namespace

bool F_NIFCIF(std::string_view var) { return settle(var, check_tax_id(rt::globals().text(var))); }

bool F_NIFNIE(std::string_view var) { return settle(var, check_personal_id(rt::globals().text(var))); }

}  // namespace taxelia
