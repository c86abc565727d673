#include "runtime/keys/key_decoder.h"

#include <string_view>

#include "runtime/keys/keys.h"

namespace rt {
namespace {

constexpr char kEsc = '\x1b';
constexpr int kSwallowed = key::kNone;  // a key the system does not use (function keys ...)
constexpr std::size_t kLongestSequence = 32;

bool is_parameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool is_final(char c) { return c >= 0x40 && c <= 0x7E; }

// "ESC [ n ~" (VT220, rxvt; a modifier may follow as "n;m").
int tilde_key(int n) {
  switch (n) {
    case 1: case 7: return key::kHome;
    case 2: return key::kIns;
    case 3: return key::kDel;
    case 4: case 8: return key::kEnd;
    case 5: return key::kPgUp;
    case 6: return key::kPgDn;
    default: return kSwallowed;  // 11..34: function keys
  }
}

// The final letter of "ESC [ x", "ESC [ 1;m x" and "ESC O x".
int letter_key(char final, bool ss3) {
  switch (final) {
    case 'A': return key::kUp;
    case 'B': return key::kDown;
    case 'C': return key::kRight;
    case 'D': return key::kLeft;
    case 'H': return key::kHome;
    case 'F': return key::kEnd;
    case 'Z': return key::kUp;  // Shift+Tab goes back a field
    default: break;
  }
  if (!ss3) return kSwallowed;
  // The numeric keypad in application mode.
  if (final == 'M') return key::kEnter;
  static constexpr std::string_view kKeypad = "*+,-./0123456789";
  if (final >= 'j' && final <= 'y') return kKeypad[static_cast<std::size_t>(final - 'j')];
  return kSwallowed;  // P..S: F1..F4
}

// The first number of the parameters ("1;5" -> 1); 1 when there is none.
int first_parameter(std::string_view params) {
  int n = 0;
  bool any = false;
  for (char c : params) {
    if (c < '0' || c > '9') break;
    n = n * 10 + (c - '0');
    any = true;
    if (n > 9999) break;
  }
  return any ? n : 1;
}

}  // namespace

void KeyDecoder::plain(int ch) {
  switch (ch) {
    case '\r': case '\n': keys_.push_back(key::kEnter); return;
    case 127: case 8: keys_.push_back(key::kBackspace); return;
    default: keys_.push_back(ch);
  }
}

void KeyDecoder::feed(int ch) {
  if (sequence_.empty()) {
    if (ch == kEsc) sequence_.push_back(kEsc);
    else plain(ch);
    return;
  }
  const auto c = static_cast<char>(ch);
  if (sequence_.size() == 1) {
    if (c == '[' || c == 'O') {
      sequence_.push_back(c);
      return;
    }
    // Esc, then a key of its own (which may be another Esc).
    sequence_.clear();
    keys_.push_back(key::kEsc);
    feed(ch);
    return;
  }
  const bool linux_function_key = sequence_ == "\x1b[[";
  if (ch > 0x7E || (!linux_function_key && !is_parameter(c) && !is_intermediate(c) && !is_final(c))) {
    // Not part of a sequence: what came so far stands as typed.
    flush();
    feed(ch);
    return;
  }
  sequence_.push_back(c);
  if (linux_function_key || (is_final(c) && sequence_ != "\x1b[[")) match();
  else if (sequence_.size() > kLongestSequence) sequence_.clear();
}

// A complete sequence: its key, or nothing for a key the system does not use.
void KeyDecoder::match() {
  const bool ss3 = sequence_[1] == 'O';
  const char final = sequence_.back();
  const std::string_view params = std::string_view(sequence_).substr(2, sequence_.size() - 3);
  int k = kSwallowed;
  if (sequence_.starts_with("\x1b[[")) k = kSwallowed;  // Linux console F1..F5
  else if (final == '~' && !ss3) k = tilde_key(first_parameter(params));
  else k = letter_key(final, ss3);
  sequence_.clear();
  if (k != kSwallowed) keys_.push_back(k);
}

void KeyDecoder::flush() {
  if (sequence_.empty()) return;
  const std::string typed = sequence_.substr(1);
  sequence_.clear();
  keys_.push_back(key::kEsc);
  for (char c : typed) plain(static_cast<unsigned char>(c));
}

int KeyDecoder::next() {
  if (keys_.empty()) return key::kNone;
  const int k = keys_.front();
  keys_.pop_front();
  return k;
}

}  // namespace rt
