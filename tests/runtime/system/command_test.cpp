#include "runtime/system/command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace rt {
namespace {

namespace fs = std::filesystem;

class CommandTest : public ::testing::Test {
 protected:
  void TearDown() override { set_command_hooks({}, {}); }
};

TEST_F(CommandTest, SplitsOnBlanksWithoutAShell) {
  const std::vector<std::string> want = {"less", "-R", "'a", "b'"};
  EXPECT_EQ(split_command("  less\t-R  'a b'   "), want);
  EXPECT_TRUE(split_command("   ").empty());
}

TEST_F(CommandTest, ExitStatusIsKeptApartFromAProgramThatCannotRun) {
  const struct {
    const char* command;
    bool started;
    int exit_code;
  } cases[] = {
      {"/bin/true", true, 0},
      {"false", true, 1},  // found in PATH
      {"/no/such/program", false, -1},
      {"taxelia-no-such-command", false, -1},
      {"", false, -1},
  };
  for (const auto& c : cases) {
    const CommandResult result = run_command(c.command);
    EXPECT_EQ(result.started, c.started) << c.command;
    EXPECT_EQ(result.exit_code, c.exit_code) << c.command;
    EXPECT_EQ(result.ok(), c.started && c.exit_code == 0) << c.command;
    EXPECT_EQ(result.error.empty(), c.started) << c.command << ": " << result.error;
  }
  EXPECT_NE(run_command("/no/such/program").error.find("/no/such/program"), std::string::npos);
}

TEST_F(CommandTest, ArgumentsFollowTheCommandWordsAndSignalsAreReported) {
  EXPECT_EQ(run_command("/bin/sh -c", {"exit 7"}).exit_code, 7);
  EXPECT_EQ(run_command("/bin/sh -c", {"kill -TERM $$"}).exit_code, 128 + 15);
}

TEST_F(CommandTest, HooksSurroundTheProgram) {
  const fs::path mark = fs::temp_directory_path() / ("command_test." + std::to_string(::getpid()));
  fs::remove(mark);
  std::vector<std::string> calls;
  set_command_hooks([&] { calls.push_back(fs::exists(mark) ? "before:late" : "before"); },
                    [&] { calls.push_back(fs::exists(mark) ? "after" : "after:early"); });
  EXPECT_TRUE(run_command("/bin/sh -c", {"echo > " + mark.string()}).ok());
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
  fs::remove(mark);

  calls.clear();
  EXPECT_FALSE(run_command("/no/such/program").started);
  EXPECT_EQ(calls.size(), 2u) << "the screen comes back even when the program cannot start";
  calls.clear();
  (void)run_command("");
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace rt
