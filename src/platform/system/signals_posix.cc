#include "platform/system/signals_posix.h"

#include <unistd.h>

#include <array>
#include <cerrno>

namespace vxt {
namespace {

// The signals held by EndingSignalsHeld; SIGABRT is caught too but never held. Timers, user
// signals and the CPU limit end the process by default as SIGTERM does: without a handler
// they would leave a named temporary behind.
constexpr std::array<int, 11> kHeldSignals{SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM,
                                           SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU};
constexpr std::array<int, 12> kEndingSignals{SIGINT,    SIGTERM, SIGHUP,  SIGQUIT,
                                             SIGPIPE,   SIGALRM, SIGUSR1, SIGUSR2,
                                             SIGVTALRM, SIGPROF, SIGXCPU, SIGABRT};
// Signals whose default action ends the process although no handler of ours catches them:
// those of a debugger and of a system call filter, left to them.
constexpr std::array<int, 2> kOtherEndingSignals{SIGTRAP, SIGSYS};

// A handler can reach only file-scope data: the table itself.
UndoTable table;

sigset_t held_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kHeldSignals) sigaddset(&set, signal_number);
  return set;
}

// Gives `signal_number` its default action and lets it through.
void take_default_course(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal_number);
}

extern "C" void on_ending_signal(int signal_number) {
  table.undo_armed(false);
  take_default_course(signal_number);
  ::_exit(128 + signal_number);
}

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction previous {};
  ::sigaction(signal_number, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction action {};
  action.sa_handler = handler;
  // While one handler runs the table, the ending signals wait.
  action.sa_mask = held_signals();
  sigaddset(&action.sa_mask, SIGTSTP);
  sigaddset(&action.sa_mask, SIGCONT);
  action.sa_flags = flags;
  ::sigaction(signal_number, &action, nullptr);
}

extern "C" void on_stop_or_continue(int signal_number);

// A stop gives back what can be taken again (the terminal), and takes it again once the
// program is continued, also after a SIGSTOP from outside.
extern "C" void on_stop_or_continue(int signal_number) {
  int saved_errno = errno;
  if (signal_number == SIGTSTP) {
    table.undo_armed(true);
    take_default_course(SIGTSTP);
    install(SIGTSTP, on_stop_or_continue, SA_RESTART);
  }
  table.redo_armed();
  errno = saved_errno;
}

}  // namespace

void catch_ending_signals() {
  for (int signal_number : kEndingSignals) install(signal_number, on_ending_signal, 0);
  install(SIGTSTP, on_stop_or_continue, SA_RESTART);
  install(SIGCONT, on_stop_or_continue, SA_RESTART);
}

void report_file_size_limit_as_error() { ::signal(SIGXFSZ, SIG_IGN); }

UndoSlot register_undo(UndoAction action) {
  EndingSignalsHeld held;
  return table.add(action);
}

void arm_undo(UndoSlot slot, bool armed) { table.arm(slot, armed); }

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held = held_signals();
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

AllSignalsHeld::AllSignalsHeld() {
  sigset_t all;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &previous_);
}

AllSignalsHeld::~AllSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool ending_signal_pending() {
  sigset_t pending;
  if (::sigpending(&pending) != 0) return false;
  auto ends = [&pending](int signal_number, bool ours) {
    if (!sigismember(&pending, signal_number)) return false;
    struct sigaction current {};
    ::sigaction(signal_number, nullptr, &current);
    return ours ? current.sa_handler != SIG_IGN : current.sa_handler == SIG_DFL;
  };
  for (int signal_number : kEndingSignals)
    if (ends(signal_number, true)) return true;
  for (int signal_number : kOtherEndingSignals)
    if (ends(signal_number, false)) return true;
  return false;
}

}  // namespace vxt
