#pragma once
// The small routines every screen is built on: windows on a stack, centred captions, the
// message row, one-character prompts, field definitions and the field events (pre-conditions,
// validations and hot-key handlers).
#include <functional>
#include <string>
#include <string_view>

#include "runtime/value/decimal.h"
#include "runtime/value/value.h"

namespace taxelia {

inline constexpr int kMessageRow = 23;
inline constexpr int kMessageCol = 4;
inline constexpr int kAnswerCol = 19;

// Globals of the screens (window frame characters and the blank "frame").
void init_screen_globals();

// Sounds the bell when the setting MMEMAVISO asks for it.
void alert();
// Clears the message row (columns 1..78).
void clear_message();
// Clears the message row and shows a text at column 4; shown on the terminal at once while
// the program works (see rt::Console::show_progress).
void show_message(std::string_view text);
// Alert, then the message: how every refusal or error reaches the operator.
void warn(std::string_view text);

// Applies confirm mode from the setting MMEMCONFIR.
void restore_confirm();
// Applies the settings the console itself honours: confirm mode and sound (MMEMAVISO).
void apply_console_settings();

bool F_ABRECUAD(int top, int left, int bottom, int right, std::string_view title);
bool F_CIERCUAD();
std::size_t window_depth();
bool F_CENTRA(int row, int left, int right, std::string_view text);

bool F_MENU(std::string_view value, std::string_view choices);
bool F_OPCION(std::string_view choices);
bool F_CORRECTO(std::string_view choices);

using Condition = std::function<bool()>;
bool F_GET(int row, int col, std::string_view var, std::string_view picture, Condition when = {},
           Condition valid = {});
bool F_WHEN(int kind, std::string_view text);
// The pre-conditions the entry screens give their fields: help kind 1, the text (UTF-8) alone on
// the message row; help kind 4, "(+) Calculadora" and the text, the "+" key opening the
// calculator.
Condition help(const char* text);
Condition calculator(const char* text = "");
// Whether the screen being read is in its editing pass (MPASA "-"), not its display pass.
bool editing_pass();
bool F_NADA(std::string_view text);
bool F_SALTO();
bool F_NULO(const rt::Value& value, int top, int left, int bottom, int right);
bool F_GRUPO();
bool F_CALCU(double base, std::string_view quota_var, const rt::Decimal& rate, const std::function<void()>& recalc);

// Hot-key handlers; they receive the name of the variable being read.
void F_SETMENU(std::string_view var);
void F_SALIR(std::string_view var);
void F_SETVALID(std::string_view var);
void F_SETKEY(std::string_view var);

// Binds or unbinds a hot key by its character.
void bind_key(int key, void (*handler)(std::string_view));
void unbind_key(int key);

}  // namespace taxelia
