/*
 * Checks command running without a shell: split_command breaks a line on blanks only,
 * command_runnable decides whether a command names an executable, and run_command reports whether
 * the program started, its exit code and an error text, calling the hooks from set_command_hooks
 * around the program. The last test forks a process that runs a viewer and sends that process a
 * stop signal, to see that the signal reaches the viewer and that the folder given to run_command
 * is removed.
 */
#include "runtime/system/command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/temp_folder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

class CommandTest : public ::testing::Test {
 protected:
  // Hooks are emptied after each test, so callbacks holding a finished test's locals are not
  // called by a later one.
  void TearDown() override { set_command_hooks({}, {}); }
};

TEST_F(CommandTest, SplitsOnBlanksWithoutAShell) {
  // Quotes are not special: 'a b' splits into two words that keep their quote marks.
  const std::vector<std::string> want = {"less", "-R", "'a", "b'"};
  EXPECT_EQ(split_command("  less\t-R  'a b'   "), want);
  EXPECT_TRUE(split_command("   ").empty());
}

TEST_F(CommandTest, ARunnableCommandNamesAnExecutableByPathOrInPath) {
  testing_support::TempFolder temp{"runnable"};
  const fs::path plain = temp.path() / "notes.txt";
  std::ofstream{plain} << "not a program";
  const fs::path foreign = temp.path() / "VER\\LISTADO";
  std::ofstream{foreign} << "#!/bin/sh\n";
  fs::permissions(foreign, fs::perms::owner_all);
  // PATH is saved to be put back after the cases, and the temporary folder goes first in it, so
  // VER\LISTADO would be found there by a plain PATH search.
  const std::string path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
  ::setenv("PATH", (temp.path().string() + ":" + path).c_str(), 1);
  const struct {
    std::string command;
    bool runnable;
  } cases[] = {
      {"sh -c true", true},          // found in PATH, arguments ignored
      {"/bin/sh", true},             // a path to an executable
      {"C:\\WINDOWS\\NOTEPAD", false},  // a setting brought from another system
      {"VER\\LISTADO", false},         // even when a file of this name can be run (below)
      {plain.string(), false},       // a file that is not executable
      {(temp.path() / "none").string(), false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(command_runnable(c.command), c.runnable) << c.command;
  ::setenv("PATH", path.c_str(), 1);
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
    // An error text is given exactly when the program could not start.
    EXPECT_EQ(result.error.empty(), c.started) << c.command << ": " << result.error;
  }
  EXPECT_NE(run_command("/no/such/program").error.find("/no/such/program"), std::string::npos);
}

TEST_F(CommandTest, ArgumentsFollowTheCommandWordsAndSignalsAreReported) {
  EXPECT_EQ(run_command("/bin/sh -c", {"exit 7"}).exit_code, 7);
  // The shell kills itself with SIGTERM, signal 15, and the result reports it as 128 plus the
  // signal number.
  EXPECT_EQ(run_command("/bin/sh -c", {"kill -TERM $$"}).exit_code, 128 + 15);
}

TEST_F(CommandTest, HooksSurroundTheProgram) {
  const fs::path mark = fs::temp_directory_path() / ("command_test." + std::to_string(::getpid()));
  fs::remove(mark);
  std::vector<std::string> calls;
  // Each hook looks for the mark file the program writes: "before" must see none yet and "after"
  // must see it, so any other string means a hook ran on the wrong side of the program.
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
  // An empty command calls neither hook.
  EXPECT_TRUE(calls.empty());
}

// Set by note_stop_signal in the forked child; volatile sig_atomic_t lets the handler write it and
// the child read it after run_command returns.
volatile sig_atomic_t g_noted = 0;
extern "C" void note_stop_signal(int sig) { g_noted = sig; }

// SIGTERM or SIGHUP while a viewer shows a listing: the viewer is stopped with this program,
// and the listing's copy it was given does not stay behind.
TEST_F(CommandTest, AStopRequestGoesOnToTheProgramAndItsScratchFolderIsRemoved) {
  const struct {
    int sig;
    bool handled;  // this program notes the signal and goes on; otherwise it ends by it
  } cases[] = {{SIGTERM, false}, {SIGHUP, false}, {SIGTERM, true}};
  for (const auto& c : cases) {
    const testing_support::TempFolder temp{"command"};
    const fs::path scratch = temp / "view", viewer_pid = temp / "pid";
    fs::create_directories(scratch);
    std::ofstream(scratch / "LISTADO.TXT") << "datos de clientes";
    const pid_t program = ::fork();
    ASSERT_GE(program, 0);
    if (program == 0) {
      // Only the handled case installs the handler; otherwise the default action should end the
      // child, and if run_command returned instead, g_noted is still 0 and the child exits with 1.
      if (c.handled) std::signal(c.sig, note_stop_signal);
      const CommandResult shown =
          run_command("/bin/sh -c", {"echo $$ > " + viewer_pid.string() + "; exec sleep 30"}, scratch);
      ::_exit(shown.exit_code == 128 + c.sig && g_noted == c.sig ? 0 : 1);
    }
    pid_t viewer = 0;
    // Waits up to 400 times 10 ms, about four seconds, for the shell to write its pid, which stays
    // the viewer's pid because exec replaces the shell with sleep.
    for (int i = 0; i < 400 && viewer == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::ifstream(viewer_pid) >> viewer;
    }
    ASSERT_GT(viewer, 0) << "the viewer did not start";
    ::kill(program, c.sig);
    int status = 0;
    ASSERT_EQ(::waitpid(program, &status, 0), program);
    if (c.handled) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the run returns, the signal noted";
    } else {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << c.sig;
    }
    // kill with signal 0 only checks that the process exists, so a nonzero result means the viewer
    // is gone.
    EXPECT_NE(::kill(viewer, 0), 0) << "the viewer " << viewer << " still runs";
    EXPECT_FALSE(fs::exists(scratch)) << "the copy of the listing stays";
  }
}

}  // namespace
}  // namespace rt
