// "[4] Cambio de Período": the current quarter, month and company-tax instalment period of the
// office, each independent of the others. The settings follow the fields at every showing and
// are kept in the settings file when the operator accepts the screen.
#include <string>

#include "edition/edition.h"
#include "maintenance/maintenance_options.h"
#include "maintenance/settings_screen.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

// A period setting and its working value: the setting is the number, in `digits` digits with
// leading zeros, followed by the suffix ("3T" is 3, "07" is 7, "2P" is 2).
struct PeriodPart {
  const char* working;
  const char* setting;
  std::size_t digits;
  const char* suffix;
};

constexpr PeriodPart kParts[] = {
    {"MTRIM", "MMEMTRIM", 1, "T"}, {"MMES", "MMEMMES", 2, ""}, {"MSOCI", "MMEMSOCI", 1, "P"}};

const int kEditionYearFull = 2000 + static_cast<int>(rt::val(kEditionYear));

std::string digits(double number, std::size_t width) {
  return rt::padl(std::to_string(static_cast<int>(number)), width, '0');
}

void take_working_values() {
  auto& v = vars();
  v.declare("MEJER", kEditionYearFull);
  for (const PeriodPart& part : kParts) v.declare(part.working, rt::val(v.text(part.setting)));
}

bool recompute_settings(bool) {
  auto& v = vars();
  v.set("MMEMEJER", digits(static_cast<int>(v.number("MEJER")) % 100, 2));
  for (const PeriodPart& part : kParts)
    v.set(part.setting, digits(v.number(part.working), part.digits) + part.suffix);
  return false;
}

}  // namespace

void change_period() {
  take_working_values();
  const bool accepted = run_settings_screen({
      .caption = " 4.4.- CAMBIO DE PERIODO ",
      .labels = {{8, "Ejercicio Actual   : "},
                 {10, "Trimestre   \"      : "},
                 {12, "Mes         \"      : "},
                 {14, "Sociedades  \"      : "}},
      .fields = {{8, "MEJER", "9999", number_between("MEJER", kEditionYearFull, kEditionYearFull)},
                 {10, "MTRIM", "9", number_between("MTRIM", 1, 4)},
                 {12, "MMES", "99", number_between("MMES", 1, 12)},
                 {14, "MSOCI", "9", number_between("MSOCI", 1, 3)}},
      .after_pass = recompute_settings,
  });
  vars().erase("MEJER");
  for (const PeriodPart& part : kParts) vars().erase(part.working);
  if (accepted) store_settings({"MMEMEJER", "MMEMTRIM", "MMEMMES", "MMEMSOCI"});
}

}  // namespace taxelia
