#include "platform/signals_posix.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace vxt {
namespace {

constexpr std::array<int, 5> kEndingSignals{SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// A handler can reach only file-scope data: the one name to remove.
struct TemporaryName {
  volatile sig_atomic_t set = 0;
  int dir_fd = -1;
  char name[64] = {};
};

TemporaryName temporary;

sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
  return set;
}

// Only async-signal-safe calls here. The default action of each of these signals ends the
// process, so raising it again never returns.
extern "C" void on_ending_signal(int signal_number) {
  if (temporary.set) ::unlinkat(temporary.dir_fd, temporary.name, 0);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
  sigset_t unblocked;
  sigemptyset(&unblocked);
  sigaddset(&unblocked, signal_number);
  ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
  ::raise(signal_number);
  ::_exit(128 + signal_number);
}

}  // namespace

void catch_ending_signals() {
  for (int signal_number : kEndingSignals) {
    struct sigaction previous {};
    ::sigaction(signal_number, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    // While one ending signal removes the name, the others wait.
    action.sa_mask = ending_signals();
    ::sigaction(signal_number, &action, nullptr);
  }
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t held = ending_signals();
  ::sigprocmask(SIG_BLOCK, &held, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }

void remove_on_signal(int dir_fd, const char* name) {
  temporary.dir_fd = dir_fd;
  std::strncpy(temporary.name, name, sizeof temporary.name - 1);
  temporary.set = 1;
}

void keep_on_signal() { temporary.set = 0; }

}  // namespace vxt
