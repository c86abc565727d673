#pragma once
// The editing of one field while it is read: the text the field shows (always the field's
// width), the cursor inside it and the editing keys, laid over the field's picture.
//
// The cursor stops only on editable positions: never on the separators of a number, the
// separators of a date or the literals of a text mask. What a position accepts:
//   "9"  a digit (in a number also a sign);   "#"  a digit, blank or sign;
//   "!"  any character, in upper case;         text without a picture: any character as typed;
//   dates: digits;                             logical: T/Y or F/N, shown "T" or "F".
// Typing overwrites, or with insert mode on shifts the rest of the part right (refused when
// that would push a character out of the field). A number clears on the first character typed
// (a digit, a sign or the point) unless the cursor was moved first; its digits then enter from
// the left of the integer part, and "." lays the integer part out right-aligned and moves to the
// decimals. Del and Backspace close up the part they act on; the parts are the integer and the
// decimal part of a number, the day, month and year of a date, and the stretches of a text
// between literals.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/value/value.h"

namespace rt {

class EditBuffer {
 public:
  struct Typed {
    bool accepted;  // false: the position refuses the character and nothing changed
    bool filled;    // the last position was typed; with confirm mode off the field is left
    bool no_room = false;  // refused in insert mode: the part is full, nothing can shift
  };

  // The field of a value under its picture (dates take the current date format; an empty
  // picture edits a text over its own length and a number with the width of its own).
  // insert_mode is the mode the caller keeps across fields. NIL and lists cannot be edited:
  // throws std::invalid_argument.
  EditBuffer(Value initial, std::string_view picture, bool insert_mode = false);

  const std::string& text() const { return text_; }
  // Screen measures: the field's width and the cursor's column inside it (0-based).
  int width() const { return static_cast<int>(text_.size()); }
  int cursor() const { return static_cast<int>(cursor_); }
  bool insert_mode() const { return insert_; }

  Typed type(char c);
  void left();
  void right();
  void home();
  void end();        // just after the last character that is not blank
  void del();        // removes the character under the cursor
  void backspace();  // removes the character before the cursor (the last one typed once filled)
  void toggle_insert() { insert_ = !insert_; }
  // A field whose typed text was refused shows it again; with the cursor on the field's last
  // position (a one-character field) it counts as typed out, so Backspace removes it.
  void refused();

  // The value the field holds, of the initial value's type: a text keeps the field's width
  // (and whatever the initial text had beyond it); a number is read from its digits, "-"
  // anywhere making it negative; a blank date is the empty date. Untouched, it is the initial
  // value exactly. nullopt when the field holds an impossible date: the field cannot be left.
  std::optional<Value> value() const;
  // Whether editing gave a value other than the initial one (an impossible date counts).
  bool changed() const;

 private:
  enum class Slot : char { Literal, Separator, Digit, DigitOrSign, Upper, Any, Logical };
  struct NumberParts {
    bool negative = false;
    std::string whole, fraction;
  };

  bool editable(std::size_t i) const;
  std::optional<std::size_t> next_editable(std::size_t from) const;
  std::optional<std::size_t> previous_editable(std::size_t from) const;
  std::optional<std::size_t> first_editable() const;
  // The editable positions of the part that holds position i, from i on.
  std::vector<std::size_t> rest_of_part(std::size_t i) const;
  std::optional<char> accept(Slot slot, char c) const;

  // Before a change: a number still to be cleared, or showing asterisks, is blanked first.
  void start_edit();
  bool to_decimals();
  void blank_number();
  NumberParts number_parts() const;
  double number_value() const;
  void refresh();  // shows a number's thousands separators where they now belong

  Value initial_;
  std::string mask_;  // numbers: the numeric mask in effect
  std::string text_;
  std::vector<Slot> slots_;
  std::vector<int> part_;  // per position: the part it belongs to
  std::size_t point_ = 0;  // numbers: the position of the decimal point (or the width)
  std::size_t cursor_ = 0;
  bool insert_ = false;
  bool clear_ = false;      // numbers: the first character typed empties the field
  bool overflow_ = false;   // numbers: the value did not fit and shows asterisks
  bool typed_out_ = false;  // the last position was just typed
  bool edited_ = false;
};

}  // namespace rt
