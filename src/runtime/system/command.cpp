#include "runtime/system/command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <thread>

extern char** environ;

namespace rt {
namespace {

std::function<void()> g_before;
std::function<void()> g_after;

// Spawn attributes for a program that owns the terminal: default handling of the keyboard
// signals this program ignores while it waits, and nothing blocked.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attr_);
    sigset_t defaults, none;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGQUIT);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr_, &defaults);
    posix_spawnattr_setsigmask(&attr_, &none);
    posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attr_; }

 private:
  posix_spawnattr_t attr_;
};

// Gives two signals one handling for as long as it lives, then their own back.
class SignalsHandled {
 public:
  SignalsHandled(int first, int second, void (*handler)(int)) : signals_{first, second} {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < signals_.size(); ++i) sigaction(signals_[i], &action, &old_[i]);
  }
  ~SignalsHandled() {
    for (std::size_t i = 0; i < signals_.size(); ++i) sigaction(signals_[i], &old_[i], nullptr);
  }
  SignalsHandled(const SignalsHandled&) = delete;
  SignalsHandled& operator=(const SignalsHandled&) = delete;

 private:
  std::array<int, 2> signals_;
  std::array<struct sigaction, 2> old_{};
};

// The program being run and a stop signal (SIGTERM, SIGHUP) received while waiting for it.
volatile sig_atomic_t g_child = 0;
volatile sig_atomic_t g_stop_signal = 0;

// How long a program that was passed a stop signal has to end before it is killed.
constexpr auto kStopGrace = std::chrono::seconds(3);

extern "C" void pass_stop_on(int sig) {
  g_stop_signal = sig;
  if (const pid_t child = g_child; child > 0) ::kill(child, sig);
}

// Waits for the program to end; once a stop signal has been passed on, it gets kStopGrace
// before it is killed.
pid_t wait_for(pid_t pid, int& status) {
  const auto step = std::chrono::milliseconds(50);
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(kStopGrace);
  for (;;) {
    const bool stopping = g_stop_signal != 0;
    const pid_t waited = waitpid(pid, &status, stopping ? WNOHANG : 0);
    if (waited > 0 || (waited < 0 && errno != EINTR)) return waited;
    if (waited == 0) {
      if (left.count() <= 0) ::kill(pid, SIGKILL);
      std::this_thread::sleep_for(step);
      left -= step;
    }
  }
}

void call(const std::function<void()>& hook) {
  if (hook) hook();
}

// The words of the command and its arguments; empty when there is no command.
std::vector<std::string> command_words(std::string_view command, const std::vector<std::string>& args) {
  std::vector<std::string> words = split_command(command);
  if (!words.empty()) words.insert(words.end(), args.begin(), args.end());
  return words;
}

// Starts the program and waits for it to end.
CommandResult spawn_and_wait(std::vector<std::string> words, const posix_spawn_file_actions_t* actions,
                             const posix_spawnattr_t* attributes) {
  CommandResult result;
  std::vector<char*> argv;
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  // posix_spawnp reports a program that cannot be executed (missing, not executable) as its
  // own error, apart from whatever status the program itself ends with.
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], actions, attributes, argv.data(), environ);
  if (failed != 0) {
    result.error = "could not run " + words[0] + ": " + std::strerror(failed);
    return result;
  }
  result.started = true;
  g_child = pid;
  if (const int sig = g_stop_signal; sig != 0) ::kill(pid, sig);  // arrived while it was starting
  int status = 0;
  const pid_t waited = wait_for(pid, status);
  g_child = 0;
  if (waited < 0)
    result.error = "lost track of " + words[0] + ": " + std::strerror(errno);
  else
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// The first line of what a program wrote to a file, for the operator.
std::string first_line(int fd) {
  char buf[512];
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return {};
  std::string text(buf, static_cast<std::size_t>(n));
  text = text.substr(0, text.find('\n'));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.pop_back();
  return text;
}

// Whether a file exists and may be run by this user.
bool executable(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
}

// A program written as another system's path, as settings brought from one name their
// viewer ("C:\WINDOWS\NOTEPAD"): a drive letter and colon, or backslashes.
bool foreign_path(std::string_view program) {
  return program.find('\\') != std::string_view::npos || (program.size() >= 2 && program[1] == ':');
}

}  // namespace

std::vector<std::string> split_command(std::string_view command) {
  std::vector<std::string> words;
  for (std::size_t pos = 0;;) {
    pos = command.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return words;
    const auto end = command.find_first_of(" \t", pos);
    words.emplace_back(command.substr(pos, end - pos));
    pos = end;
  }
}

bool command_runnable(std::string_view command) {
  const std::vector<std::string> words = split_command(command);
  if (words.empty()) return false;
  const std::string& program = words.front();
  if (foreign_path(program)) return false;  // no program of this system: not looked for in PATH
  if (program.find('/') != std::string::npos) return executable(program);
  const char* search = std::getenv("PATH");
  std::string_view folders = search != nullptr ? search : "";
  while (!folders.empty()) {
    const std::size_t end = folders.find(':');
    const std::string_view folder = folders.substr(0, end);
    if (!folder.empty() && executable(std::filesystem::path(folder) / program)) return true;
    folders = end == std::string_view::npos ? std::string_view() : folders.substr(end + 1);
  }
  return false;
}

CommandResult run_command(std::string_view command, const std::vector<std::string>& args,
                          const std::filesystem::path& scratch) {
  std::vector<std::string> words = command_words(command, args);
  if (words.empty()) return CommandResult{false, -1, "no command to run"};
  const SpawnAttributes attributes;
  CommandResult result;
  int stop = 0;
  {
    // Ctrl+C and Ctrl+\ are ignored while waiting, as system() does; a stop is passed on.
    const SignalsHandled keyboard(SIGINT, SIGQUIT, SIG_IGN);
    g_stop_signal = 0;
    const SignalsHandled stops(SIGTERM, SIGHUP, pass_stop_on);
    call(g_before);
    result = spawn_and_wait(std::move(words), nullptr, attributes.get());
    stop = g_stop_signal;
  }
  g_stop_signal = 0;
  if (stop != 0) {
    std::error_code ignored;
    if (!scratch.empty()) std::filesystem::remove_all(scratch, ignored);
    ::raise(stop);  // now this program's own handling of the signal
  }
  call(g_after);
  return result;
}

CommandResult run_quietly(std::string_view command, const std::vector<std::string>& args) {
  std::vector<std::string> words = command_words(command, args);
  if (words.empty()) return CommandResult{false, -1, "no command to run"};
  FILE* messages = std::tmpfile();
  if (messages == nullptr) return CommandResult{false, -1, std::string("no room for messages: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fileno(messages), 2);
  const std::string program = words[0];
  CommandResult result = spawn_and_wait(std::move(words), &actions, nullptr);
  posix_spawn_file_actions_destroy(&actions);
  if (result.started && result.exit_code != 0) {
    result.error = program + " failed (status " + std::to_string(result.exit_code) + ")";
    if (const std::string said = first_line(fileno(messages)); !said.empty()) result.error += ": " + said;
  }
  std::fclose(messages);
  return result;
}

void set_command_hooks(std::function<void()> before, std::function<void()> after) {
  g_before = std::move(before);
  g_after = std::move(after);
}

}  // namespace rt
