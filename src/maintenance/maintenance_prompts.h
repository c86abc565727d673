#pragma once
// What the maintenance operations show and ask besides the output routines' questions
// (shell/prompts.h). Texts are given in UTF-8.
#include <initializer_list>
#include <string_view>

namespace taxelia {

// The confirmation of an operation that changes the files, answered "+" or "-" (or Esc) at
// column 19 of the message row; the answer is left in MOPCION. True for "+".
bool confirm_continue(std::string_view prompt = "¿ CONTINUAR ? [ ]  [+] Sí / [-] Salir");

// Lines written one under the other from a row, at column 17 (the warning texts of the
// operations).
void show_lines(int first_row, std::initializer_list<const char*> lines);

}  // namespace taxelia
