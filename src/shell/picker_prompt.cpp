/*
 * Shows a picker's texts on the message row and reads one number field. The picker keys are bound
 * only for that read, and confirm mode is put back afterwards.
 */
#include "shell/picker_prompt.h"

#include "runtime/form/getlist.h"
#include "runtime/screen/console.h"

namespace taxelia {

void ask_picker_number(std::initializer_list<PromptText> texts, std::string_view var, int col,
                       std::string_view picture, std::string_view keys, Condition valid, NumberEntry entry) {
  if (entry == NumberEntry::Quick) rt::getlist().set_confirm(false);
  for (char k : keys) bind_key(static_cast<unsigned char>(k), F_SETMENU);
  alert();
  for (const PromptText& t : texts) rt::console().screen().write(kMessageRow, t.col, t.text);
  F_GET(kMessageRow, col, var, picture, {}, std::move(valid));
  rt::getlist().read();
  // Unbinding after the read means the keys act only while this field is being read.
  for (char k : keys) unbind_key(static_cast<unsigned char>(k));
  restore_confirm();
}

void clear_message_text() { rt::console().screen().write(kMessageRow, kMessageCol, std::string(75, ' ')); }

}  // namespace taxelia
