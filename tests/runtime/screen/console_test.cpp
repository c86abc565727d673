#include "runtime/screen/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "runtime/keys/interrupt.h"
#include "runtime/keys/keys.h"
#include "runtime/screen/headless.h"

namespace rt {
namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_.on_present([this](const Screen& screen) { shown_.push_back(screen.row_text(23)); });
    console_.set_backend(&backend_);
  }
  HeadlessBackend backend_;
  Console console_;
  std::vector<std::string> shown_;
};

// Work messages reach the terminal as they are written, no more often than the interval.
TEST_F(ConsoleTest, ProgressIsShownAtMostOncePerInterval) {
  console_.set_progress_interval(std::chrono::hours(1));
  console_.screen().write(23, 0, "PRIMERO");
  console_.show_progress();
  console_.screen().write(23, 0, "SEGUNDO");
  console_.show_progress();  // too soon after the first
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].starts_with("PRIMERO"));
  console_.refresh();  // a key wait shows the screen whatever the interval
  EXPECT_TRUE(shown_.back().starts_with("SEGUNDO"));

  console_.set_progress_interval(std::chrono::milliseconds(0));
  shown_.clear();
  for (const char* text : {"UNO", "DOS", "TRES"}) {
    console_.screen().write(23, 0, text);
    console_.show_progress();
  }
  EXPECT_EQ(shown_.size(), 3u);
}

// A signal noted while the program works ends the work at the next message or key, once.
TEST_F(ConsoleTest, ANotedSignalInterruptsTheNextProgressOrKey) {
  catch_interrupts();
  std::raise(SIGTERM);
  try {
    console_.show_progress();
    FAIL() << "not interrupted";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal, SIGTERM);
  }
  console_.show_progress();  // the interruption is thrown once

  catch_interrupts();
  std::raise(SIGINT);
  backend_.push('A');
  EXPECT_THROW(console_.inkey(), Interrupted);
  EXPECT_EQ(console_.inkey(), 'A');
}

}  // namespace
}  // namespace rt
