#pragma once
// What shows the screen and delivers the keys: a real terminal, or the headless back end the
// tests drive.
#include <stdexcept>

namespace rt {

class Screen;

class Backend {
 public:
  virtual ~Backend() = default;
  // Makes the terminal show the screen (cells, cursor position and shape).
  virtual void present(const Screen& screen) = 0;
  // Next key code, waiting at most timeout_ms (negative: for ever); key::kNone on time-out.
  virtual int read_key(int timeout_ms) = 0;
  virtual void bell() = 0;
  virtual bool has_colors() const = 0;
  // Hands the terminal to an external command and takes it back afterwards.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

// Thrown by the headless back end when a test's keys have all been read and the program asks
// for another: the scenario ends there.
class KeysExhausted : public std::runtime_error {
 public:
  KeysExhausted() : std::runtime_error("no more keys") {}
};

}  // namespace rt
