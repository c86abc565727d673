#pragma once
// The console of the running program: the screen, the back end that shows it, and the
// keyboard buffer into which a routine can put keys.
#include <chrono>
#include <deque>
#include <optional>
#include <string_view>

#include "runtime/screen/backend.h"
#include "runtime/screen/screen.h"

namespace rt {

class Console {
 public:
  Screen& screen() { return screen_; }
  void set_backend(Backend* backend) { backend_ = backend; }
  Backend* backend() const { return backend_; }
  bool has_colors() const { return backend_ != nullptr && backend_->has_colors(); }

  // Shows what changed on the screen.
  void refresh();
  // A message written while the program works (a batch, a listing, an index rebuilt): shown
  // now unless the last such message was shown less than the progress interval (50 ms) ago,
  // so that a long run of messages moves on the terminal without drawing every one. A signal
  // noted meanwhile ends the work here (Interrupted), as it does at a key wait.
  void show_progress();
  void set_progress_interval(std::chrono::milliseconds interval) { progress_interval_ = interval; }
  // The next key (Interrupted when a signal was noted): from the keyboard buffer, else from the back end after a refresh.
  int inkey();
  // A key if one arrives within timeout_ms, else key::kNone.
  int inkey(int timeout_ms);
  int last_key() const { return last_key_; }
  void push_key(int key) { buffer_.push_back(key); }
  void clear_keys() { buffer_.clear(); }

  // The bell of refusals inside the runtime (a character a field does not take, an impossible
  // date); silent when the office has switched sound off.
  void bell();
  void set_sound(bool on) { sound_ = on; }
  // Sounds the bell when the alert text (setting MMEMAVISO) holds the BEL character.
  void alert(std::string_view aviso);

  // An external command takes the terminal for a while.
  void suspend();
  void resume();

 private:
  Screen screen_;
  Backend* backend_ = nullptr;
  std::deque<int> buffer_;
  int last_key_ = 0;
  bool sound_ = true;
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> progress_shown_at_;  // none shown yet
  std::chrono::milliseconds progress_interval_{50};
};

Console& console();

}  // namespace rt
