#pragma once
// The number prompt the pickers share on the message row.
#include <initializer_list>
#include <string>
#include <string_view>

#include "shell/screen_helpers.h"

namespace taxelia {

struct PromptText {
  int col;
  std::string text;  // CP850
};

// How a picker's number field is left: by typing its last position (the pickers), or as the
// settings' confirm mode says (a new declarant's number).
enum class NumberEntry { Quick, AsConfirmMode };

// Confirm mode off (unless the entry follows the settings), the picker keys (some of "+-.")
// bound to F_SETMENU, bell, the texts on the message row and the number field; after the read
// the keys are unbound and confirm mode is back as the settings have it.
void ask_picker_number(std::initializer_list<PromptText> texts, std::string_view var, int col,
                       std::string_view picture, std::string_view keys, Condition valid = {},
                       NumberEntry entry = NumberEntry::Quick);

// Blanks the message row from column 4 to 78.
void clear_message_text();

}  // namespace taxelia
