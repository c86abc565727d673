#include "shell/prompts.h"

#include <algorithm>

#include "runtime/form/getlist.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "runtime/text/strings.h"
#include "runtime/value/variables.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

rt::Variables& vars() { return rt::globals(); }

}  // namespace

std::string ask_answer(std::string_view prompt, const char* var, std::string_view choices, int answer_col,
                       const char* picture, int prompt_col) {
  rt::getlist().set_confirm(false);
  alert();
  vars().declare(var, " ");
  clear_message();
  rt::console().screen().write(kMessageRow, prompt_col, prompt);
  F_GET(kMessageRow, answer_col, var, picture, {},
        [var, choices = std::string(choices)] { return F_MENU(vars().text(var), choices); });
  // Esc leaves the question as "-" does where "-" is a choice: it ends the read as "-" unless
  // the caller has a use of its own for Esc, whose read it ends.
  const bool leaves = choices.find('-') != std::string_view::npos;
  const bool esc_answers = leaves && !rt::hot_keys().bound(rt::key::kEsc);
  if (esc_answers) rt::hot_keys().bind(rt::key::kEsc, F_SALIR);
  rt::getlist().read();
  if (esc_answers) rt::hot_keys().unbind(rt::key::kEsc);
  restore_confirm();
  if (leaves && rt::getlist().last_key() == rt::key::kEsc) vars().set(var, "-");
  return vars().text(var);
}

void notice(std::string_view text, int col) {
  alert();
  // A notice longer than the room left of the frame from its column starts further left, so
  // that its end (a file name, the reason) is not cut off.
  const int start = std::max(1, std::min(col, 79 - static_cast<int>(text.size())));
  rt::console().screen().write(kMessageRow, start, rt::padr(text, static_cast<std::size_t>(79 - start)));
  rt::console().inkey();
  clear_message();
}

bool ask_mark_printed(std::string_view question, int answer_col) {
  const std::string prompt =
      rt::padr(question, static_cast<std::size_t>(answer_col - 1 - kMessageCol)) + rt::cp("[ ] [+] Sí / [-] No");
  return ask_answer(prompt, "MCORRECTO", "+-", answer_col, "#") == "+";
}

}  // namespace taxelia
