#pragma once
// The back end of the tests: keys are queued in advance, the screen is read as text.
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "runtime/screen/backend.h"

namespace rt {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(bool colors = true) : colors_(colors) {}

  // Queues key codes; a text queues each of its (CP850) characters.
  void push(int key) { keys_.push_back(Entry{key, {}}); }
  void type(std::string_view text);
  // Queues a check that runs when the program asks for the key after it: the screen can be
  // inspected at that moment.
  void probe(std::function<void()> check) { keys_.push_back(Entry{0, std::move(check)}); }
  std::size_t pending() const { return keys_.size(); }
  int bells() const { return bells_; }
  int suspends() const { return suspends_; }

  // Runs watch with the screen each time the program shows it.
  void on_present(std::function<void(const Screen&)> watch) { watch_ = std::move(watch); }

  void present(const Screen& screen) override {
    if (watch_) watch_(screen);
  }
  int read_key(int timeout_ms) override;
  void bell() override { ++bells_; }
  bool has_colors() const override { return colors_; }
  void suspend() override { ++suspends_; }
  void resume() override {}

 private:
  struct Entry {
    int key;
    std::function<void()> check;  // a probe when set
  };
  std::deque<Entry> keys_;
  int bells_ = 0;
  int suspends_ = 0;
  bool colors_;
  std::function<void(const Screen&)> watch_;
};

}  // namespace rt
