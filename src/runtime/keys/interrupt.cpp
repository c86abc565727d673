#include "runtime/keys/interrupt.h"

#include <csignal>
#include <cstdlib>
#include <initializer_list>

namespace rt {
namespace {

volatile std::sig_atomic_t g_signal = 0;

extern "C" void note_signal(int sig) { g_signal = sig; }

}  // namespace

void catch_interrupts() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // no SA_RESTART: a wait for input returns at once
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &action, nullptr);
}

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
