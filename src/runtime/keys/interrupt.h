#pragma once
// Ctrl+C, Ctrl+\, a closed window (SIGHUP), SIGTERM and the other signals that end a program
// by default and that an operator can send (SIGUSR1, SIGUSR2, SIGALRM) end the program in
// order: the signal is only noted, and the program unwinds from the next key it waits for or
// the next message it shows (Console throws Interrupted), so that what this workstation holds
// (its reservation "R ", a batch's "I " marks) is given back by ordinary code before the
// program ends with the signal's status. A second signal while the first is being handled
// ends the program at once.
namespace rt {

// Thrown where the program notices a noted signal; caught by the entry routine.
struct Interrupted {
  int signal = 0;
};

// Notes those signals from now on.
void catch_interrupts();
// The signal noted, 0 when none.
int interrupt_signal();
// Throws Interrupted when a signal was noted, once: the signal is then no longer pending.
void throw_if_interrupted();
// Ends the process as the signal would have: its default action, raised again.
[[noreturn]] void end_by_signal(int signal);

}  // namespace rt
