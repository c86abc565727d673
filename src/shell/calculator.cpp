/*
 * Pops up an adding machine over a numeric field: the field's value is the first operand, each
 * read takes an operand into MCALCOPER under the running total in MCALCTOTAL, and the key that
 * ended the read picks the next step. Esc, the operators and "%" are bound to F_SETVALID and "="
 * to F_SETKEY; Enter or "=" applies the pending operation and writes the result into the field,
 * while Esc leaves the field as it was. An overflow, a division by zero or a result the field
 * cannot show puts "E" on screen and starts again.
 */
#include "shell/calculator.h"

#include <cmath>
#include <string>

#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/colors.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

constexpr const char* kAmount = "999,999,999.99";
constexpr const char* kOperandVar = "MCALCOPER";
constexpr const char* kTotalVar = "MCALCTOTAL";
constexpr double kLimit = 999999999;

rt::Variables& vars() { return rt::globals(); }
double r2(const rt::Decimal& v) { return rt::round_half_away(v, 2); }

// Each operand is rounded to cents before the operation and the result after it; division by zero
// gives 0 and any other operator adds.
double apply(double total, char op, double operand) {
  switch (op) {
    case '-': return r2(r2(total) - r2(operand));
    case '*': return r2(rt::Decimal(r2(total)) * r2(operand));
    case '/': return operand == 0 ? 0 : r2(r2(total) / r2(operand));
    default: return r2(r2(total) + r2(operand));
  }
}

// Whether a result may go into the field: it shows under the field's picture without
// overflowing, and a field without decimals (a count) takes only whole, non-negative numbers.
bool fits(double value, const std::string& picture) {
  // The check takes a '*' in the formatted text as overflow of the picture.
  if (rt::transform(rt::Value(value), picture).find('*') != std::string::npos) return false;
  // A picture without '.' refuses 3.5 and -1 alike.
  if (picture.find('.') == std::string::npos) return value >= 0 && value == std::floor(value);
  return true;
}

void draw_keypad() {
  rt::Screen& s = rt::console().screen();
  set_title_colors();
  s.write(14, 3, " CALCULADORA ");
  s.write(18, 1, rt::cp("═════════════════"));
  s.write(19, 2, "[%] [/] [*] [-]");
  s.write(20, 2, "[7] [8] [9]");
  s.write(21, 2, "[4] [5] [6] [+]");
  s.write(22, 2, "[1] [2] [3]");
  s.write(23, 2, "[  0  ] [.] [=]");
  set_normal_colors();
}

void show_error() {
  alert();
  rt::console().screen().write(16, 17, "E");
}

}  // namespace

void F_CALCULA(std::string_view field_var) {
  const std::string var(field_var);
  if (!vars().get(var).is_number()) return;
  const std::string picture = rt::getlist().current_picture();
  const rt::HotKeys saved_keys = rt::hot_keys();
  rt::hot_keys().clear();
  vars().set("MCAMPOGET", var);

  double operand = vars().number(var);
  char op = '+';
  double total = 0;

  F_ABRECUAD(13, 0, 24, 18, "");
  draw_keypad();
  rt::getlist().set_confirm(true);
  for (int k : {int(rt::key::kEsc), int('+'), int('-'), int('*'), int('/'), int('%')}) bind_key(k, F_SETVALID);
  bind_key('=', F_SETKEY);  // "=" of the keypad works as Enter

  rt::Screen& s = rt::console().screen();
  for (;;) {
    vars().set(kTotalVar, total);
    rt::show_field(16, 2, kTotalVar, kAmount);
    s.write(16, 16, std::string(1, op));
    vars().set(kOperandVar, operand);
    F_GET(17, 2, kOperandVar, kAmount);
    rt::getlist().read();
    operand = r2(vars().number(kOperandVar));
    s.write(16, 17, " ");
    int k = rt::getlist().last_key();
    if (k == '=') k = rt::key::kEnter;

    if (k == rt::key::kEsc) break;
    if (op == '/' && operand == 0) {
      total = operand = 0;
      op = '+';
      show_error();
      continue;
    }
    // A second "%" in a row starts over from 0; the total survives only when the percentage
    // followed "*".
    if (k == '%') {
      if (op == '%') {
        total = 0;
        op = '+';
      }
      operand = r2(rt::percent(apply(total, op, operand)));
      if (op != '*') total = 0;
      op = '%';
      continue;
    }
    // After a percentage, "+" or "-" combines it with the kept total and offers the result as the
    // next operand; any other key drops the total and goes on from the percentage alone.
    if (op == '%') {
      if (k == '+' || k == '-') {
        operand = apply(total, static_cast<char>(k), operand);
        total = 0;
        op = '+';
        continue;
      }
      total = 0;
      op = '+';
    }
    total = apply(total, op, operand);
    operand = 0;
    const bool ends = !(k == '+' || k == '-' || k == '*' || k == '/');
    op = ends ? '+' : static_cast<char>(k);
    if (std::fabs(total) > kLimit) {
      total = operand = 0;
      op = '+';
      show_error();
      continue;
    }
    if (ends) {
      const double result = r2(total);
      // The operation is already "+" here, so after the error the next read starts a fresh sum.
      if (!fits(result, picture)) {
        total = operand = 0;
        show_error();
        continue;
      }
      vars().set(var, result);
      break;
    }
  }

  F_CIERCUAD();
  restore_confirm();
  rt::hot_keys() = saved_keys;
}

}  // namespace taxelia
