#pragma once
// The questions and notices of the message row.
#include <string>
#include <string_view>

namespace taxelia {

// Bell and a one-character answer: the prompt at row 23 from prompt_col, the answer field at
// answer_col accepting only the choices (picture "!" or "#"). Esc counts as "-" where "-" is a
// choice. Returns the answer.
std::string ask_answer(std::string_view prompt, const char* var, std::string_view choices, int answer_col,
                       const char* picture = "!", int prompt_col = 4);

// A yes/no question about marking declarations printed, with "[ ] [+] Sí / [-] No" whose
// brackets hold the answer at answer_col. True for "+".
bool ask_mark_printed(std::string_view question, int answer_col);

// Bell, a message at row 23 from col (what stood from col to the frame blanked), read with a
// key, then the message row blanked. A message too long to end before the frame from col
// starts as far left as it must (column 1 at the most).
void notice(std::string_view text, int col);

}  // namespace taxelia
