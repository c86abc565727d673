// The 202: the corporate tax instalment. Two methods on one screen: 18 % of the base of the
// last period declared, and a percentage of the current year's result, which reduced-size
// companies may split into two brackets. The amount due adds both quotas and subtracts what an
// earlier return of the same period paid.
#include <algorithm>
#include <string>

#include "declarants/entry_cycle.h"
#include "declarants/entry_cycle_routines.h"
#include "models/instalments/instalments.h"
#include "models/instalments/screen_fields.h"
#include "runtime/form/getlist.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/date.h"
#include "runtime/value/number.h"
#include "runtime/value/decimal.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

using namespace instalment;

constexpr int kCol = 65;
constexpr int kBracketBaseCol = 12, kBracketQuotaCol = 34;
constexpr double kFixedRate = 0.18;
constexpr double kDefaultShare = 100;

double cents(const rt::Decimal& value) { return rt::round_half_away(value, 2); }
double share_of(double base, const char* percentage) { return cents(rt::Decimal(base) * rt::percent(number(percentage))); }
bool left(const char* var) { return rt::getlist().current_var() == var; }

// The base of the current-result method: the result, its corrections, less the tax losses of
// earlier years offset against it.
void recompute_base() {
  const double base = cents(number("MRESULTA") + number("MCORRECC") - number("MCOMPENS"));
  set("MBASEACT", base);
  set("MBASERED", base);
  if (base > 0) {
    if (number("MBASEPATG") > base || number("MBASEPATG") == 0) {
      set("MBASEPATG", base);
      set("MBASEPATE", 0);
    } else {
      set("MBASEPATE", cents(base - number("MBASEPATG")));
    }
  } else {
    for (const char* var : {"MBASEPATG", "MBASEPATE", "MCOEFIRED", "MCOEFIPAT"}) set(var, 0);
  }
  set("MCOEFIRED", share_of(number("MBASEPATG"), "MPORCEPATG"));
  set("MCOEFIPAT", share_of(number("MBASEPATE"), "MPORCEPATE"));
}

// Leaving a bracket's base or percentage. False when the lower bracket's base goes beyond the
// base, or the upper one's beyond what the lower one leaves.
bool recompute_brackets(int n) {
  const double base = number("MBASERED");
  if (n == 5) {
    if (left("MBASEPATG") && base > 0 && number("MBASEPATG") > base) return false;
    if (left("MBASEPATG") && base > 0 && number("MBASEPATG") > 0) {
      set("MBASEPATE", cents(base - number("MBASEPATG")));
      set("MCOEFIPAT", share_of(number("MBASEPATE"), "MPORCEPATE"));
    }
    if (left("MBASEPATG") || left("MPORCEPATG")) set("MCOEFIRED", share_of(number("MBASEPATG"), "MPORCEPATG"));
  } else if (n == 6) {
    if (left("MBASEPATE") && base > 0 && number("MBASEPATE") > cents(base - number("MBASEPATG"))) return false;
    if (left("MBASEPATE") || left("MPORCEPATE")) set("MCOEFIPAT", share_of(number("MBASEPATE"), "MPORCEPATE"));
  }
  return true;
}

// The quota after the brackets, the credits and the share, and the current instalment.
void recompute_quota(int n) {
  set("MPORCERED1", cents(number("MCOEFIRED") + number("MCOEFIPAT")));
  const rt::Decimal net = rt::Decimal(number("MCOEFICI")) + number("MPORCERED1") - number("MBONIFICA") - number("MRETENCIO");
  set("MPORCERED2", std::max(0.0, cents(net * rt::percent(number("MPORCECOM")))));
  set("MCUOTAACT", std::max(0.0, cents(number("MPORCERED2") - number("MPAGOS"))));
  if (n < 6) {
    show_amount(14, kBracketBaseCol, number("MBASEPATG"));
    show_amount(14, kBracketQuotaCol, number("MCOEFIRED"));
  }
  if (n < 7) {
    show_amount(15, kBracketBaseCol, number("MBASEPATE"));
    show_amount(15, kBracketQuotaCol, number("MCOEFIPAT"));
  }
  show_amount(20, kCol, number("MCUOTAACT"));
}

void show_totals() {
  show_amount(12, kBracketQuotaCol, number("MBASEACT"));
  show_amount(13, kBracketQuotaCol, number("MBASERED"));
  show_amount(15, kCol, number("MPORCERED1"));
  show_amount(18, 15, cents(number("MCOEFICI") + number("MPORCERED1") - number("MBONIFICA") - number("MRETENCIO")));
  show_amount(18, kCol, number("MPORCERED2"));
  set("MINGRESO", std::max(0.0, cents(number("MCUOTAANT") + number("MCUOTAACT") - number("MINGCOMPLE"))));
  show_amount(21, kCol, number("MINGRESO"));
}

// F_CALCU: the quota proposed as base x rate, then the group's recalculation.
Condition proposing(const char* base, const char* quota, rt::Decimal (*rate)(), int n) {
  return [=] { return F_CALCU(number(base), quota, rate(), [n] { F_202(n); }); };
}

EntryField field(int row, int col, const char* var, const char* picture, int n, const char* text = "") {
  return {row, col, var, picture, calculator(text), recalculating([n] { return F_202(n); })};
}

void prepare_working_copies() {
  auto& v = rt::globals();
  if (v.date("MINICIO").empty()) v.set("MINICIO", rt::make_date(2022, 1, 1));
  if (number("MPORCECOM") == 0 && number("MCUOTAANT") == 0) set("MPORCECOM", kDefaultShare);
}

}  // namespace

bool F_202(int n) {
  if (n == 1) {
    show_amount(7, kCol, number("MCUOTAANT"));
    return true;
  }
  if (n == 2) recompute_base();
  if (n == 2 || left("MPORCEACT")) {
    set("MCOEFICI", number("MBASEACT") > 0 ? share_of(number("MBASEACT"), "MPORCEACT") : 0);
    show_amount(12, kCol, number("MCOEFICI"));
  }
  if (!recompute_brackets(n)) {
    warn(rt::cp("LA BASE DEL TRAMO SUPERA LA BASE QUE LE CORRESPONDE"));
    return false;
  }
  if (n >= 2 && n <= 8) recompute_quota(n);
  show_totals();
  return true;
}

void M202() {
  DeclarationEntry entry{.model = "202", .period = period_key(Period::Instalment), .area = model_entry("202").area};
  entry.on_load = prepare_working_copies;
  EntryScreen screen{.template_key = "6A", .option = "1.6"};
  screen.groups = {
      {{5, 33, "MINICIO", "", help("Inicio Periodo Impositivo")},
       {5, 57, "MGRAN", "#", help("[+] Gran Empresa"),
        [] { return rt::is_blank(rt::globals().text("MGRAN")) || rt::globals().text("MGRAN") == "+"; }}},
      {{6, kCol, "MBASEANT", kAmountPicture, calculator(), proposing("MBASEANT", "MCUOTAANT", []() -> rt::Decimal { return kFixedRate; }, 1)},
       field(7, kCol, "MCUOTAANT", kAmountPicture, 1)},
      {field(9, kCol, "MRESULTA", kAmountPicture, 2),
       field(10, kCol, "MCORRECC", kAmountPicture, 2),
       field(11, kCol, "MCOMPENS", kAmountPicture, 2),
       {12, 47, "MPORCEACT", "99", calculator(),
        proposing("MBASEACT", "MCOEFICI", [] { return rt::percent(number("MPORCEACT")); }, 3)},
       field(12, kCol, "MCOEFICI", kAmountPicture, 3),
       field(14, kBracketBaseCol, "MBASEPATG", kAmountPicture, 5, " / Red.Dim.: Hasta 300.000,00"),
       field(14, 25, "MPORCEPATG", "99", 5, " / Red.Dim.: 17%"),
       field(14, kBracketQuotaCol, "MCOEFIRED", kAmountPicture, 5),
       field(15, kBracketBaseCol, "MBASEPATE", kAmountPicture, 6, " / Red.Dim.: Exceso 300.000,00"),
       field(15, 25, "MPORCEPATE", "99", 6, " / Red.Dim.: 21%"),
       field(15, kBracketQuotaCol, "MCOEFIPAT", kAmountPicture, 6),
       field(16, kCol, "MBONIFICA", kAmountPicture, 7),
       field(17, kCol, "MRETENCIO", kAmountPicture, 7),
       field(18, 34, "MPORCECOM", "999.99", 7),
       field(19, kCol, "MPAGOS", kAmountPicture, 7),
       field(20, kCol, "MCUOTAACT", kAmountPicture, 8)},
      {earlier_receipt(21, 21), earlier_payment(21, 41, recalculating([] { return F_202(9); }))}};
  screen.recompute = [] { F_202(0); };
  screen.recompute_after = Recompute::DisplayPass;
  // The account is not among the fields: it is asked only when there is something to pay.
  screen.after_editing = [] {
    if (number("MINGRESO") > 0) F_BANCO();
  };
  entry.screens.push_back(std::move(screen));
  run_declaration(entry);
}

}  // namespace taxelia
