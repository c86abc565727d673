/*
 * Holds the routines the screens share: a static stack of saved regions for nested windows, the
 * message row at row 23, one-character answers checked by F_MENU, and fields queued on the shared
 * getlist with pre-condition and validation callbacks. The field events bind and unbind hot keys
 * and call abandon to end a read early. They pass results through globals such as MOPCION, M_SALTO
 * and M_ULTIMA_T. F_CIERCUAD restores the region saved by the latest F_ABRECUAD, so windows close
 * in reverse order.
 */
#include "shell/screen_helpers.h"

#include <vector>

#include "runtime/form/getlist.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/value/decimal.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/calculator.h"
#include "shell/colors.h"
#include "shell/prompts.h"

namespace taxelia {
namespace {

std::vector<rt::SavedRegion>& window_stack() {
  // A function-local static, so every caller shares one stack; init_screen_globals empties it.
  static std::vector<rt::SavedRegion> stack;
  return stack;
}

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The one-character prompts of the message row: prompt text and MMENSAJE, answer field at
// column 19 in MOPCION, validated against the choices; Esc answers "-" where "-" is a choice.
void ask_choice(std::string_view prompt, std::string_view choices) {
  // MMENSAJE is appended to the prompt, so a caller can add its own text to the row.
  ask_answer(std::string(prompt) + vars().text("MMENSAJE"), "MOPCION", choices, kAnswerCol, "#");
}

// Insert mode shown at the right end of the top row, which no screen uses, for as long as it
// is on; a key refused by a field that insert mode has filled says why on the message row.
void show_read_signals() {
  rt::getlist().set_signals(
      {.insert_mode = [](bool on) { screen().write(0, 77, on ? "Ins" : "   "); },
       .full_in_insert_mode =
           [] { show_message(rt::cp("¡ CAMPO LLENO ! Con [Ins] no cabe más: pulse [Ins] para escribir encima")); }});
}

}  // namespace

void init_screen_globals() {
  show_read_signals();
  vars().set("MMARCO", rt::cp("╔═╗║╝═╚║"));
  vars().set("MBORRAR", std::string(9, ' '));
  vars().set("MOPCION", " ");
  vars().set("MMENSAJE", "");
  vars().set("M_ULTIMA_T", 0);
  vars().set("M_SALTO", "-");
  vars().set("MPASA", "+");
  vars().set("MCAMPOGET", "");
  window_stack().clear();
}

void alert() {
  const auto& v = vars();
  // MMEMAVISO is checked for existence first, so alert also works before any settings are declared
  // and passes an empty text then.
  rt::console().alert(v.exists("MMEMAVISO") ? v.text("MMEMAVISO") : std::string());
}

void clear_message() { screen().write(kMessageRow, 1, std::string(78, ' ')); }

void show_message(std::string_view text) {
  clear_message();
  screen().write(kMessageRow, kMessageCol, text);
  rt::console().show_progress();
}

void warn(std::string_view text) {
  alert();
  show_message(text);
}

void restore_confirm() {
  rt::getlist().set_confirm(vars().exists("MMEMCONFIR") && vars().text("MMEMCONFIR") == "+");
}

void apply_console_settings() {
  restore_confirm();
  rt::console().set_sound(vars().text("MMEMAVISO").find('\a') != std::string::npos);
}

bool F_ABRECUAD(int top, int left, int bottom, int right, std::string_view title) {
  // The region is saved before drawing so that F_CIERCUAD can put it back.
  window_stack().push_back(screen().save(top, left, bottom, right));
  screen().clear_region(top, left, bottom, right);
  const std::string frame = vars().text("MMARCO");
  set_title_colors();
  // The title band covers rows top to top+2 and is boxed with the frame characters plus one fill
  // character, in title colours; the outer box is drawn last so its border stays whole.
  screen().box(top, left, top + 2, right, frame + rt::cp("░"));
  set_normal_colors();
  F_CENTRA(top + 1, left + 1, right - 1, title);
  screen().box(bottom - 2, left, bottom, right, frame);
  screen().box(top, left, bottom, right, frame);
  return true;
}

bool F_CIERCUAD() {
  auto& stack = window_stack();
  if (stack.empty()) return true;
  screen().restore(stack.back());
  stack.pop_back();
  return true;
}

std::size_t window_depth() { return window_stack().size(); }

bool F_CENTRA(int row, int left, int right, std::string_view text) {
  // Integer midpoint: left 1, right 78 and a 10-character text give column (1+78-10)/2 = 34.
  const int col = (left + right - static_cast<int>(text.size())) / 2;
  set_title_colors();
  screen().write(row, col, text);
  set_normal_colors();
  return true;
}

bool F_MENU(std::string_view value, std::string_view choices) {
  // Choices are read as fixed-width slots of the value's length. For example, "12" against "0123"
  // checks "01" and "23" and fails, while "23" matches. An empty value never matches.
  const std::size_t step = value.empty() ? 1 : value.size();
  for (std::size_t pos = 0; pos + step <= choices.size(); pos += step)
    if (choices.substr(pos, step) == value) return true;
  alert();
  return false;
}

bool F_OPCION(std::string_view choices) {
  ask_choice(rt::cp("¿ OPCION ?    [ ]  [-] Salir"), choices);
  // True unless the answer is "-", which Esc also gives when "-" is one of the choices.
  return vars().text("MOPCION") != "-";
}

bool F_CORRECTO(std::string_view choices) {
  ask_choice(rt::cp("¿ CORRECTO ?  [ ]  [+] Revisar / [-] Desechar Cambios"), choices);
  return vars().text("MOPCION") != "-";
}

bool F_GET(int row, int col, std::string_view var, std::string_view picture, Condition when, Condition valid) {
  // Queues the field on the shared getlist; callers read the whole list later with
  // getlist().read().
  rt::getlist().add(rt::Get{row, col, std::string(var), std::string(picture), std::move(when), std::move(valid)});
  return true;
}

Condition help(const char* text) {
  return [text = rt::cp(text)] { return F_WHEN(1, text); };
}

Condition calculator(const char* text) {
  return [text = rt::cp(text)] { return F_WHEN(4, text); };
}

bool editing_pass() { return rt::globals().text("MPASA") == "-"; }

bool F_WHEN(int kind, std::string_view text) {
  // Every kind clears the row first: a help text written over what a prompt left there (the
  // answer and the end of "¿ CORRECTO ?") would read as one line.
  clear_message();
  // "[.] Salto" in the text makes kinds 1, 3 and 4 bind "." to F_SALTO; kind 2 binds it whatever
  // the text says.
  const bool skip_offered = contains(text, "[.] Salto");
  std::string message;
  switch (kind) {
    case 1:
      if (skip_offered) bind_key('.', [](std::string_view) { F_SALTO(); });
      message = std::string(text);
      break;
    case 2:
      bind_key('.', [](std::string_view) { F_SALTO(); });
      message = "En blanco no hay. [.] Salto" + std::string(text);
      break;
    case 3:
      if (skip_offered) bind_key('.', [](std::string_view) { F_SALTO(); });
      message = "Dato obligatorio" + std::string(text);
      break;
    case 4:
      if (skip_offered) bind_key('.', [](std::string_view) { F_SALTO(); });
      bind_key('+', F_CALCULA);
      message = "(+) Calculadora" + std::string(text);
      break;
    case 6:
      bind_key('+', F_CALCULA);
      message = "(+) Calculadora" + std::string(text);
      break;
    // Any other kind only clears the row.
    default:
      break;
  }
  if (!message.empty()) screen().write(kMessageRow, kMessageCol, message);
  return true;
}

bool F_NADA(std::string_view text) {
  if (contains(text, "[.]")) unbind_key('.');
  if (contains(text, "[+]")) unbind_key('+');
  if (contains(text, "[-]")) unbind_key('-');
  return true;
}

bool F_SALTO() {
  unbind_key('.');
  rt::getlist().abandon();
  // M_SALTO "+" records that the skip key ended the read; init_screen_globals sets it back to "-".
  vars().set("M_SALTO", "+");
  return true;
}

bool F_NULO(const rt::Value& value, int top, int left, int bottom, int right) {
  unbind_key('.');
  // An empty value blanks the given region and ends the read.
  if (value.empty()) {
    screen().clear_region(top, left, bottom, right);
    rt::getlist().abandon();
  }
  return true;
}

bool F_GRUPO() {
  if (vars().text("MPASA") == "+")
    rt::getlist().clear();
  else
    rt::getlist().read();
  return true;
}

bool F_CALCU(double base, std::string_view quota_var, const rt::Decimal& rate, const std::function<void()>& recalc) {
  unbind_key('+');
  // Rounded to 2 decimals with halves away from zero: base 10.5 at rate 0.05 gives 0.525, stored
  // as 0.53.
  vars().set(quota_var, rt::round_half_away(rt::Decimal(base) * rate, 2));
  if (recalc) recalc();
  return true;
}

void F_SETMENU(std::string_view var) {
  const int k = rt::console().last_key();
  // Page keys are refused with the bell and do not end the read.
  if (k == rt::key::kPgDn || k == rt::key::kPgUp) {
    alert();
    return;
  }
  rt::Value& target = vars().ref(var);
  if (target.is_number()) {
    const bool big = var == "MPERCENUM" || var == "MTERCENUM" || var == "MOPERANUM";
    // In a number field "+" stores 999 (9999 for the three wider counters), "-" stores -1 and any
    // other key 0; a text field stores the key's character.
    target = k == '+' ? (big ? 9999 : 999) : (k == '-' ? -1 : 0);
  } else {
    target = std::string(1, static_cast<char>(k));
  }
  rt::getlist().abandon();
}

void F_SALIR(std::string_view var) {
  rt::Value& target = vars().ref(var);
  target = target.is_number() ? rt::Value(-1) : rt::Value("-");
  rt::getlist().abandon();
}

void F_SETVALID(std::string_view) {
  // Stores the key and ends the read, whereas F_SETKEY stores it and pushes Enter instead.
  vars().set("M_ULTIMA_T", rt::console().last_key());
  rt::getlist().abandon();
}

void F_SETKEY(std::string_view) {
  vars().set("M_ULTIMA_T", rt::console().last_key());
  rt::console().push_key(rt::key::kEnter);
}

void bind_key(int key, void (*handler)(std::string_view)) { rt::hot_keys().bind(key, handler); }
void unbind_key(int key) { rt::hot_keys().unbind(key); }

}  // namespace taxelia
