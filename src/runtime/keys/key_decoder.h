#pragma once
// Turns the characters a terminal sends into the system's key codes, whatever its terminfo
// entry says: the escape sequences of the movement and editing keys in the forms terminals
// commonly send (VT100/xterm "ESC [ A" and "ESC O A", VT220 "ESC [ 1~", rxvt "ESC [ 7~", the
// Linux console "ESC [ [A" ...), with or without modifiers (Shift, Ctrl, Alt: "ESC [ 1;5H"),
// and the function keys, which the system does not use and are swallowed whole.
//
// Esc alone and Esc starting a sequence are told apart by time: the terminal sends a sequence
// at once, so when nothing follows Esc within a short wait the caller calls flush() and Esc
// is a key of its own. Esc followed by a character that cannot start a sequence is Esc, and
// that character a key of its own.
#include <deque>
#include <string>

namespace rt {

class KeyDecoder {
 public:
  // The wait, in milliseconds, after which a pending Esc stands alone.
  static constexpr int kEscapeWaitMs = 50;

  // Takes one character: ASCII as such, any other already turned into its CP850 byte
  // (0x80..0xFF).
  void feed(int ch);
  // Nothing more arrived within the wait: what is pending is taken as it stands.
  void flush();
  // True while a sequence is begun and waits for its next character.
  bool pending() const { return !sequence_.empty(); }
  // True when a key is ready; next() takes it.
  bool ready() const { return !keys_.empty(); }
  int next();

 private:
  void plain(int ch);
  void match();

  std::string sequence_;  // the characters of a sequence begun, from its Esc
  std::deque<int> keys_;
};

}  // namespace rt
