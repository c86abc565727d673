#pragma once
// The pending form and its read: fields are defined one after another (each shown at once)
// and then read together. A field is entered only when its pre-condition holds and left only
// when its validation holds; Enter, Down and Tab go to the next field, Up to the previous one;
// PgDn, PgUp and leaving the last field end the read. A hot key bound to the key pressed runs
// first, with the field's text assigned to its variable; it may abandon the read.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Get {
  int row = 0;
  int col = 0;
  std::string var;      // variable name in the global store; may carry a list index
  std::string picture;  // "" takes the variable's own format
  std::function<bool()> when;   // pre-condition; empty = always
  std::function<bool()> valid;  // validation; empty = always
};

// What a read tells the operator beyond the fields, drawn where the application keeps such
// things: insert mode as it is switched on and off (and at every field, so that a screen drawn
// anew shows it again), and a key refused because insert mode has no room left in the field.
struct ReadSignals {
  std::function<void(bool on)> insert_mode{};
  std::function<void()> full_in_insert_mode{};
};

class GetList {
 public:
  // Adds a field to the pending form and shows its value at once.
  void add(Get get);
  // Drops the pending fields (they stay on the screen as drawn).
  void clear() { pending_.clear(); }
  bool empty() const { return pending_.empty(); }

  // Reads the pending fields, which are then dropped. Returns whether any field changed.
  bool read();
  // Ends the read in progress at once (or drops the pending fields when none is in progress).
  void abandon();

  // The key that ended the last read and whether that read changed anything.
  int last_key() const { return last_key_; }
  bool updated() const { return updated_; }
  // The variable of the field being read, or "" outside a read.
  const std::string& current_var() const;
  // The picture of the field being read, or "" outside a read.
  const std::string& current_picture() const;

  // What the operator is told when the text of a date field is no day of the calendar
  // ("31-02-22"): the cursor stays in the field either way; the bell alone when nothing is set.
  void set_date_refusal(std::function<void()> refusal) { date_refusal_ = std::move(refusal); }

  // Confirm mode: on, a field is left only with Enter; off, typing its last position leaves it.
  void set_confirm(bool on) { confirm_ = on; }
  bool confirm() const { return confirm_; }

  void set_signals(ReadSignals signals) { signals_ = std::move(signals); }
  bool insert_mode() const { return insert_; }

 private:
  struct ActiveRead {
    std::vector<Get> gets;
    std::string var;
    std::string picture;
    bool abandoned = false;
    bool updated = false;
  };
  enum class Exit { Next, Previous, End, Abandon };

  Exit edit(ActiveRead& read, const Get& get);
  bool leave(ActiveRead& read, const Get& get, class EditBuffer& buffer);

  std::vector<Get> pending_;
  std::vector<ActiveRead*> active_;
  int last_key_ = 0;
  bool updated_ = false;
  bool confirm_ = false;
  bool insert_ = false;  // insert mode, kept from field to field
  std::function<void()> date_refusal_;
  ReadSignals signals_;
};

GetList& getlist();

// Shows a variable's value as a field (unselected colour) without reading it.
void show_field(int row, int col, std::string_view var, std::string_view picture);

}  // namespace rt
