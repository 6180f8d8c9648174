#include "platform/system/signals_posix.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

namespace vxt {
namespace {

constexpr int kNoNamespace = -77;

// How the first process of a new process namespace ends when it catches the ending signals and
// then gets `signal_number`, as waitpid tells it. There, as in a container whose entry is this
// program, a signal's default action does not end the process. kNoNamespace where the system
// gives the test no namespace.
int status_as_first_process(int signal_number) {
  int report[2];
  if (::pipe(report) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0 && ::unshare(CLONE_NEWPID) != 0) ::_exit(1);
    pid_t first = ::fork();
    if (first == 0) {
      catch_ending_signals();
      ::raise(signal_number);
      ::_exit(0);
    }
    int status = -1;
    if (first > 0) ::waitpid(first, &status, 0);
    ::_exit(::write(report[1], &status, sizeof status) == sizeof status ? 0 : 1);
  }
  ::close(report[1]);
  int status = kNoNamespace;
  if (child > 0 && ::read(report[0], &status, sizeof status) != sizeof status)
    status = kNoNamespace;
  ::close(report[0]);
  if (child > 0) ::waitpid(child, nullptr, 0);
  return status;
}

// Where the default action does not end the process, the handler ends it with the status that
// a shell shows for the signal: 128 and its number.
TEST(EndingSignals, EndTheFirstProcessOfANamespaceWithTheShellsStatus) {
  struct Case {
    int signal_number;
    int status;
  } cases[] = {
      {SIGHUP, 129},  {SIGINT, 130},  {SIGQUIT, 131}, {SIGABRT, 134},
      {SIGUSR1, 138}, {SIGPIPE, 141}, {SIGTERM, 143},
  };
  for (Case c : cases) {
    int status = status_as_first_process(c.signal_number);
    if (status == kNoNamespace) GTEST_SKIP() << "no process namespace for the test";
    EXPECT_TRUE(WIFEXITED(status)) << "signal " << c.signal_number << " ended it";
    EXPECT_EQ(WEXITSTATUS(status), c.status) << "signal " << c.signal_number;
  }
}

// A signal waiting behind the held signals ends the run where it would end the process: one
// of ours that is caught, or one of a debugger or a system call filter left at its default.
// One that is ignored, or that ends nothing, does not.
TEST(EndingSignalsDeathTest, AWaitingSignalIsSeenWhereItWouldEndTheProcess) {
  struct Case {
    int signal_number;
    bool ignored;
    bool seen;
  } cases[] = {
      {0, false, false},      {SIGTERM, false, true}, {SIGTERM, true, false},
      {SIGTRAP, false, true}, {SIGTRAP, true, false}, {SIGWINCH, false, false},
  };
  for (Case c : cases) {
    auto wait_with = [c] {
      if (c.ignored) ::signal(c.signal_number, SIG_IGN);
      catch_ending_signals();
      AllSignalsHeld held;
      if (c.signal_number != 0) ::raise(c.signal_number);
      std::_Exit(ending_signal_pending() ? 3 : 4);
    };
    EXPECT_EXIT(wait_with(), ::testing::ExitedWithCode(c.seen ? 3 : 4), "")
        << "signal " << c.signal_number << (c.ignored ? " ignored" : "");
  }
}

}  // namespace
}  // namespace vxt
