/*
 * Runs the form read. add shows each Get and queues it; read moves the queue into an ActiveRead
 * and walks its fields through edit. edit loops over keys on one EditBuffer and calls leave to
 * assign the value and run the validation. active_ is a stack, so a read started while another
 * runs is the one that current_var, current_picture and abandon act on. Insert mode lives in
 * insert_ and passes from one buffer to the next.
 */
#include "runtime/form/getlist.h"

#include "runtime/form/edit_buffer.h"
#include "runtime/form/picture.h"
#include "runtime/keys/hotkeys.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/console.h"
#include "runtime/value/variables.h"

namespace rt {
namespace {

void draw(int row, int col, std::string_view text, ColorSlot slot) {
  Screen& s = console().screen();
  s.write(row, col, text, s.colors().slot(slot));
}

bool is_typing_key(int k) { return k >= 32 && k <= 255 && k != 127; }

}  // namespace

void show_field(int row, int col, std::string_view var, std::string_view picture) {
  draw(row, col, transform(globals().get(var), picture), ColorSlot::Unselected);
}

void GetList::add(Get get) {
  show_field(get.row, get.col, get.var, get.picture);
  pending_.push_back(std::move(get));
}

const std::string& GetList::current_var() const {
  static const std::string none;
  return active_.empty() ? none : active_.back()->var;
}

const std::string& GetList::current_picture() const {
  static const std::string none;
  return active_.empty() ? none : active_.back()->picture;
}

void GetList::abandon() {
  if (active_.empty())
    pending_.clear();
  else
    active_.back()->abandoned = true;
}

bool GetList::read() {
  ActiveRead read;
  // The swap empties pending_, so fields added during the read make up a new pending form.
  read.gets.swap(pending_);
  active_.push_back(&read);
  // The guard pops this read off active_ on every way out, exceptions included.
  struct Pop {
    std::vector<ActiveRead*>& stack;
    ~Pop() { stack.pop_back(); }
  } pop{active_};

  const int count = static_cast<int>(read.gets.size());
  int pos = 0;
  bool forward = true;
  while (pos >= 0 && pos < count && !read.abandoned) {
    const Get& get = read.gets[static_cast<std::size_t>(pos)];
    read.var = get.var;
    read.picture = get.picture;
    const bool enter = !get.when || get.when();
    // The pre-condition itself may abandon the read.
    if (read.abandoned) break;
    if (!enter) {
      pos += forward ? 1 : -1;
      if (pos < 0) {  // nothing enterable above: go down again
        pos = 0;
        forward = true;
        // When skipping upward runs past the top, the walk restarts downward. If field 0 still
        // refuses entry it moves straight to 1, and field 0's pre-condition runs a second time
        // here.
        if (!read.gets.empty() && read.gets[0].when && !read.gets[0].when()) ++pos;
      }
      continue;
    }
    const Exit exit = edit(read, get);
    // Leaving the last field forward makes pos equal to count, which also ends the loop.
    if (exit == Exit::Abandon || exit == Exit::End) break;
    forward = exit == Exit::Next;
    pos += forward ? 1 : -1;
    // Up on the first field stays on it.
    if (pos < 0) {
      pos = 0;
      forward = true;
    }
  }
  last_key_ = console().last_key();
  updated_ = read.updated;
  return read.updated;
}

// Assigns the buffer to the field's variable and runs the validation. False keeps the
// cursor in the field.
bool GetList::leave(ActiveRead& read, const Get& get, EditBuffer& buffer) {
  const auto value = buffer.value();
  if (!value) {  // an impossible date
    if (date_refusal_)
      date_refusal_();
    else
      console().bell();
    return false;
  }
  Value& target = globals().ref(get.var);
  // updated is set only when the assigned value differs from what the variable held.
  if (!(target == *value)) {
    target = *value;
    read.updated = true;
  }
  show_field(get.row, get.col, get.var, get.picture);
  if (!get.valid) return true;
  const bool valid = get.valid();
  // An abandoning validation still returns true, so edit can see abandoned and stop.
  if (read.abandoned) return true;
  // The validation may have corrected the value: the field shows what the variable holds.
  if (valid)
    show_field(get.row, get.col, get.var, get.picture);
  else {
    // The buffer is rebuilt from the variable, and refused lets Backspace remove a lone typed
    // character.
    buffer = EditBuffer(globals().get(get.var), get.picture, insert_);
    buffer.refused();
  }
  return valid;
}

GetList::Exit GetList::edit(ActiveRead& read, const Get& get) {
  EditBuffer buffer(globals().get(get.var), get.picture, insert_);
  Screen& screen = console().screen();
  // Sent at every field, so a screen drawn anew shows the mode again.
  if (signals_.insert_mode) signals_.insert_mode(insert_);
  for (;;) {
    draw(get.row, get.col, buffer.text(), ColorSlot::Enhanced);
    screen.set_cursor(get.row, get.col + buffer.cursor());
    const int k = console().inkey();

    if (HotKeyHandler handler = hot_keys().handler(k)) {
      // An impossible date is not assigned; the handler sees the variable as it was.
      if (const auto value = buffer.value()) globals().ref(get.var) = *value;
      handler(get.var);
      if (read.abandoned) {
        show_field(get.row, get.col, get.var, get.picture);
        return Exit::Abandon;
      }
      // The buffer is rebuilt because the handler may have changed the variable.
      buffer = EditBuffer(globals().get(get.var), get.picture, insert_);
      continue;
    }

    Exit exit = Exit::Next;
    switch (k) {
      case key::kEnter: case key::kDown: case key::kTab: exit = Exit::Next; break;
      case key::kUp: exit = Exit::Previous; break;
      case key::kPgDn: case key::kPgUp: exit = Exit::End; break;
      case key::kLeft: buffer.left(); continue;
      case key::kRight: buffer.right(); continue;
      case key::kHome: buffer.home(); continue;
      case key::kEnd: buffer.end(); continue;
      case key::kDel: buffer.del(); continue;
      case key::kBackspace: buffer.backspace(); continue;
      case key::kIns:
        buffer.toggle_insert();
        insert_ = buffer.insert_mode();
        if (signals_.insert_mode) signals_.insert_mode(insert_);
        continue;
      default: {
        if (!is_typing_key(k)) continue;
        const auto typed = buffer.type(static_cast<char>(k));
        if (!typed.accepted) console().bell();
        if (typed.no_room && signals_.full_in_insert_mode) signals_.full_in_insert_mode();
        // A filled field is left only with confirm mode off; otherwise it waits for Enter.
        if (!typed.filled || confirm_) continue;
        exit = Exit::Next;
        break;
      }
    }
    // A refused date or a failed validation keeps the cursor in the field.
    if (!leave(read, get, buffer)) continue;
    return read.abandoned ? Exit::Abandon : exit;
  }
}

GetList& getlist() {
  static GetList instance;
  return instance;
}

}  // namespace rt
