#include "runtime/keys/interrupt.h"

#include <csignal>
#include <cstdlib>

namespace rt {
namespace {

volatile std::sig_atomic_t g_signal = 0;

// Every signal that ends a program by default and that an operator can send from a terminal:
// the keyboard's Ctrl+C and Ctrl+\, a closed window, and those the kill command sends.
constexpr int kEnding[] = {SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM};

void handle_each(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int sig : kEnding) sigaddset(&action.sa_mask, sig);
  action.sa_flags = 0;  // no SA_RESTART: a wait for input returns at once
  for (int sig : kEnding) sigaction(sig, &action, nullptr);
}

// Notes the first signal; from then on any of them ends the program at once.
extern "C" void note_signal(int sig) {
  g_signal = sig;
  handle_each(SIG_DFL);
}

}  // namespace

void catch_interrupts() { handle_each(note_signal); }

int interrupt_signal() { return g_signal; }

void throw_if_interrupted() {
  const int sig = g_signal;
  if (sig == 0) return;
  g_signal = 0;  // thrown once: the code that gives back what is held runs undisturbed
  throw Interrupted{sig};
}

void end_by_signal(int signal) {
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  std::_Exit(128 + signal);
}

}  // namespace rt
