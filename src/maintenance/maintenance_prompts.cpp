/*
 * Asks and writes for the maintenance screens, passing each UTF-8 text through rt::cp before it
 * reaches the screen.
 */
#include "maintenance/maintenance_prompts.h"

#include "shell/prompts.h"
#include "runtime/screen/console.h"
#include "runtime/text/cp850.h"
#include "shell/screen_helpers.h"

namespace taxelia {
namespace {

constexpr int kWarningCol = 17;

}  // namespace

// Only "+" gives true; any other answer, "-" included, gives false.
bool confirm_continue(std::string_view prompt) {
  return ask_answer(rt::cp(prompt), "MOPCION", "+-", kAnswerCol, "#") == "+";
}

void show_lines(int first_row, std::initializer_list<const char*> lines) {
  int row = first_row;
  for (const char* line : lines) rt::console().screen().write(row++, kWarningCol, rt::cp(line));
}

}  // namespace taxelia
