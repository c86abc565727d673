/*
 * Keys come from the keyboard buffer first, else from the back end after a refresh; with no back
 * end, a wait for ever throws KeysExhausted while a timed wait returns key::kNone. An interrupt
 * check before and after each back-end wait lets a signal noted meanwhile end the work.
 */
#include "runtime/screen/console.h"

#include "runtime/keys/interrupt.h"
#include "runtime/keys/keys.h"

namespace rt {

void Console::refresh() {
  if (backend_ != nullptr) backend_->present(screen_);
}

void Console::show_progress() {
  throw_if_interrupted();
  const Clock::time_point now = Clock::now();
  // The first call always shows, as no time is stored yet; calls within the interval skip the
  // refresh.
  if (progress_shown_at_ && now - *progress_shown_at_ < progress_interval_) return;
  progress_shown_at_ = now;
  refresh();
}

int Console::inkey() {
  throw_if_interrupted();
  if (!buffer_.empty()) {
    last_key_ = buffer_.front();
    buffer_.pop_front();
    return last_key_;
  }
  refresh();
  if (backend_ == nullptr) throw KeysExhausted();
  last_key_ = backend_->read_key(-1);
  throw_if_interrupted();
  return last_key_;
}

int Console::inkey(int timeout_ms) {
  throw_if_interrupted();
  // A buffered key goes through the untimed inkey, which returns it without waiting.
  if (!buffer_.empty()) return inkey();
  refresh();
  if (backend_ == nullptr) return key::kNone;
  const int k = backend_->read_key(timeout_ms);
  throw_if_interrupted();
  // A timeout leaves last_key_ as it was.
  if (k != key::kNone) last_key_ = k;
  return k;
}

void Console::bell() {
  if (sound_ && backend_ != nullptr) backend_->bell();
}

void Console::alert(std::string_view aviso) {
  if (aviso.find('\a') != std::string_view::npos && backend_ != nullptr) backend_->bell();
}

void Console::suspend() {
  if (backend_ != nullptr) backend_->suspend();
}

void Console::resume() {
  if (backend_ != nullptr) {
    backend_->resume();
    backend_->present(screen_);
  }
}

Console& console() {
  static Console instance;
  return instance;
}

}  // namespace rt
