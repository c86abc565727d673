// The name search window: the records whose name begins with the typed text, five at a time.
#include "runtime/form/getlist.h"
#include "runtime/form/picture.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/number.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

constexpr int kFirstLine = 15;
constexpr int kLinesPerPage = 5;
constexpr int kLastRow = 21;
constexpr int kNumberCol = 37;
constexpr int kNameCol = 43;
constexpr std::size_t kNameWidth = 35;
constexpr const char* kTextVar = "MLOCATEXTO";
constexpr const char* kMoreVar = "MLOCASIGUE";

// Depth of the window stack with the search window on top; 0 when none is left open.
std::size_t search_window_depth = 0;

void blank_rows(int from, int to) {
  for (int r = from; r <= to; ++r) screen().write(r, 36, std::string(43, ' '));
}

// Which records a search walks: the whole table, or the records of the current declarant in
// a table keyed by declarant and number, with or without its header record (number 0).
struct Scope {
  bool by_declarant;
  bool skips_header;
};

Scope scope_of(std::string_view kind) {
  if (kind == "EMPRESAS") return {false, false};
  return {true, kind != "OPERADORES"};
}

// Puts the table on the first record of the scope.
void start(rt::Table& table, const Scope& scope, double declarant) {
  if (!scope.by_declarant) {
    table.go_top();
    return;
  }
  if (!table.seek(rt::Value(rt::str(declarant, 3)))) return;
  if (scope.skips_header && table.get("NUMERO").number() == 0) table.skip();
}

// Moves forward to the next record of the scope whose name begins with the text; false when
// none is left.
bool next_match(rt::Table& table, const Scope& scope, double declarant, const std::string& text) {
  for (; !table.eof(); table.skip()) {
    if (scope.by_declarant && table.get("NUMEMPRE").number() != declarant) return false;
    if (table.get("NOMBRE").text().starts_with(text)) return true;
  }
  return false;
}

// After a full page: whether the operator wants the next one.
bool wants_more() {
  alert();
  screen().write(kLastRow, kNameCol, rt::cp("¿ CONTINUAR ? [ ]  [-] Salir"));
  vars().set(kMoreVar, " ");
  F_GET(kLastRow, 58, kMoreVar, "!", {}, [] { return F_MENU(vars().text(kMoreVar), " -"); });
  rt::getlist().read();
  return vars().text(kMoreVar) != "-";
}

void list_matches(rt::Table& table, std::string_view kind, const std::string& text) {
  const Scope scope = scope_of(kind);
  const double declarant = scope.by_declarant ? vars().number("MNUMERO") : 0;
  start(table, scope, declarant);
  int line = 0;
  while (next_match(table, scope, declarant, text)) {
    const int row = kFirstLine + line;
    screen().write(row, kNumberCol, rt::transform(table.get("NUMERO"), "9999"));
    screen().write(row, kNameCol, rt::padr(table.get("NOMBRE").text(), kNameWidth));
    table.skip();
    if (++line < kLinesPerPage) continue;
    if (!wants_more()) return;
    if (!next_match(table, scope, declarant, text)) return;
    line = 0;
  }
  if (line == 0) {
    blank_rows(kFirstLine, kLastRow);
    screen().write(kFirstLine, kNameCol, rt::cp("¡ NO HAY ") + std::string(kind) + " !");
  } else {
    blank_rows(kFirstLine + line, kLastRow);
  }
}

}  // namespace

bool F_LOCA(std::string_view kind) {
  F_ABRECUAD(8, 35, 22, 79, " LOCALIZACION DE " + std::string(kind) + " ");
  alert();
  screen().write(11, kNameCol, "PRIMEROS DIGITOS A BUSCAR");
  screen().write(12, 36, rt::cp("Número Nombre "));
  // Esc leaves the search; whatever the caller had bound to it comes back afterwards.
  const rt::HotKeyHandler callers_esc = rt::hot_keys().handler(rt::key::kEsc);
  bind_key(rt::key::kEsc, F_SETVALID);
  vars().set(kTextVar, std::string(kNameWidth, ' '));
  F_GET(13, kNameCol, kTextVar, std::string(kNameWidth, '!'));
  rt::getlist().read();
  if (callers_esc)
    rt::hot_keys().bind(rt::key::kEsc, callers_esc);
  else
    unbind_key(rt::key::kEsc);
  const std::string text = rt::rtrim(vars().text(kTextVar));
  if (rt::getlist().last_key() == rt::key::kEsc) {
    F_CIERCUAD();
    return true;
  }
  list_matches(areas().current(), kind, text);
  blank_rows(kLastRow, kLastRow);
  search_window_depth = window_depth();
  return true;
}

void close_search_window() {
  if (search_window_depth != 0 && window_depth() == search_window_depth) F_CIERCUAD();
  search_window_depth = 0;
}

}  // namespace taxelia
