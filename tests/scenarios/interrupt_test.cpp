// Ctrl+C, Ctrl+\, SIGTERM, a closed window or another signal an operator can send while a
// workstation holds a declarant: the program gives the declarant back, leaves the tables whole
// and ends with the signal's status.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/keys/interrupt.h"
#include "runtime/keys/keys.h"
#include "runtime/table/table.h"
#include "runtime/text/strings.h"
#include "support/scenario.h"

namespace taxelia::testing {
namespace {

using rt::key::kEnter;

// Creates declarant 1 from the main menu and stops in its declaration menu, where the
// declarant is reserved ("R ") for this workstation.
void reserve_new_declarant(Scenario& s) {
  s.press(kEnter).type("1").type("+");
  for (int i = 0; i < 3; ++i) s.press(kEnter);
  s.type("12345678Z").type("GARCIA PEREZ JUAN").press(kEnter);
  for (int i = 0; i < 13; ++i) s.press(kEnter);
  s.type(".").type(".");
  for (int i = 0; i < 6; ++i) s.press(kEnter);
  s.press(kEnter).type("+");
}

TEST(Interrupted, TheReservedDeclarantIsFreedAndTheProgramEndsWithTheSignal) {
  for (const int sig : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGUSR1}) {
    Scenario s;
    reserve_new_declarant(s);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // In the declaration menu: tell the test, then wait for its signal.
    s.then([&] {
      EXPECT_NE(Scenario::row(5).find("[1] Datos de Carátula"), std::string::npos);
      (void)!::write(ready[1], "x", 1);
      while (rt::interrupt_signal() == 0) ::usleep(1000);
    });
    s.type("9");  // a key the menu never gets
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const rlimit no_core{0, 0};  // Ctrl+\ ends with a core dump where one is allowed
      ::setrlimit(RLIMIT_CORE, &no_core);
      rt::catch_interrupts();
      try {
        s.run();
      } catch (const rt::Interrupted& interrupted) {
        rt::end_by_signal(interrupted.signal);
      }
      ::_exit(90);  // ended without the signal
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    {
      rt::Table declarants(s.folder() / "LIQEMPRE.DBF");
      EXPECT_EQ(declarants.get("CARACTER").text(), "R ") << "reserved while the program runs";
    }
    ::kill(child, sig);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << "signal " << sig << ", status " << status;
    ::close(ready[0]);
    ::close(ready[1]);

    rt::Table declarants(s.folder() / "LIQEMPRE.DBF");
    ASSERT_EQ(declarants.reccount(), 1u);
    EXPECT_EQ(rt::rtrim(declarants.get("NOMBRE").text()), "GARCIA PEREZ JUAN");
    EXPECT_EQ(declarants.get("CARACTER").text(), "  ") << "signal " << sig;
    EXPECT_TRUE(declarants.lock_record()) << "no lock is left";
  }
}

}  // namespace
}  // namespace taxelia::testing
