#include "platform/system/signals_posix.h"

#include <fcntl.h>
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

// Where the undo table's actions write what they do.
int actions_done = -1;
void undo_by_writing() { static_cast<void>(::write(actions_done, "u", 1)); }
void redo_by_writing() { static_cast<void>(::write(actions_done, "r", 1)); }
void remove_by_writing() { static_cast<void>(::write(actions_done, "x", 1)); }

// What has come down the pipe `fd` so far.
std::string drained(int fd) {
  std::string text;
  char buffer[16];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
  return text;
}

// A stop (Ctrl-Z) undoes what can be redone (the terminal's mode) before the process stops, and
// redoes it once the process is continued; what cannot be redone (a name's removal) waits for
// the end. Then the process goes on.
TEST(StopSignal, UndoesBeforeTheStopAndRedoesAfterIt) {
  int done[2];
  ASSERT_EQ(::pipe2(done, O_NONBLOCK), 0);
  pid_t child = ::fork();
  if (child == 0) {
    // A group of its own, whose parent is in another group of the session: the system discards
    // a stop in a group without one.
    ::setpgid(0, 0);
    actions_done = done[1];
    catch_ending_signals();
    arm_undo(register_undo({undo_by_writing, redo_by_writing}), true);
    arm_undo(register_undo({remove_by_writing, nullptr}), true);
    ::raise(SIGTSTP);
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  ::close(done[1]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, WUNTRACED), child);
  EXPECT_TRUE(WIFSTOPPED(status)) << "the process did not stop";
  EXPECT_EQ(drained(done[0]), "u");
  ::kill(child, SIGCONT);
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  std::string after = drained(done[0]);
  EXPECT_FALSE(after.empty());
  EXPECT_EQ(after.find_first_not_of('r'), std::string::npos) << after;
  ::close(done[0]);
}

}  // namespace
}  // namespace vxt
