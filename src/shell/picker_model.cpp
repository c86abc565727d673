// The model picker: which model to work on, its declaration table and period, and the tables
// of its own that it borrows areas 4 and 6 for.
#include <optional>

#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/locking.h"
#include "shell/model_catalogue.h"
#include "shell/pickers.h"
#include "shell/screen_helpers.h"
#include "shell/table_set.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }
rt::Screen& screen() { return rt::console().screen(); }

constexpr int kRefusalCol = 40;  // where refusals are written on the message row

// Why the code cannot be taken now (UTF-8), or nothing.
std::optional<std::string_view> refusal(const std::string& code) {
  const std::string& option = vars().text("MOPCION");
  const ModelEntry* model = find_model(code);
  if (model == nullptr) return "¡ NO VALIDO !";
  if (option == "5" && !model->outputs.diskette) return "¡ NO VALIDO EN DISQUETE !";
  if ((option == "6" && !model->outputs.internet) || (option == "7" && !model->outputs.paper))
    return "¡ NO VALIDO EN ESTA MODALIDAD !";
  if (model->annual && !(vars().text("MMEMMES") == "12" && vars().text("MMEMTRIM") == "4T"))
    return "¡ FUERA DE PERIODO !";
  return std::nullopt;
}

// Asks until the operator gives an acceptable code or leaves ("-").
void ask_model() {
  for (;;) {
    alert();
    screen().write(kMessageRow, kMessageCol, rt::cp("¿ MODELO ?    [   ]  [-  ] Salir "));
    bind_key('-', F_SALIR);
    F_GET(kMessageRow, kAnswerCol, "MMODELO", "###");
    rt::getlist().read();
    unbind_key('-');
    screen().write(kMessageRow, kRefusalCol, std::string(39, ' '));
    const std::string code = vars().text("MMODELO");
    if (code == "-") return;
    const auto refused = refusal(code);
    if (!refused) return;
    alert();
    screen().write(kMessageRow, kRefusalCol, rt::cp(*refused));
  }
}

}  // namespace

bool F_MODELO() {
  clear_message();
  vars().set("MMODELO", "   ");
  ask_model();
  const ModelEntry* model = find_model(vars().text("MMODELO"));
  if (model == nullptr) return true;  // the operator left
  open_borrowed(model->borrows);  // MAREA then names the table the model keeps its declarations in
  vars().set("MCLASE", rt::cp(model->caption));
  vars().set("MAREA", model->area);
  vars().set("MPERIODO", period_key(model->period));
  areas().select(1);
  screen().write(5, 1, vars().text("MCLASE"));
  screen().write(5, 73, rt::substr(vars().text("MPERIODO"), 3, 2) + "/" + vars().text("MMEMEJER"));
  return true;
}

}  // namespace taxelia
