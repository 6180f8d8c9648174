#pragma once

#include <signal.h>

namespace vxt {

/// Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE remove the run's one temporary name, if
/// there is one, before they end the process as they would have (status 128 + n). A signal the
/// caller had us ignore stays ignored. Called once, first of all: the dialogue's raw mode
/// (terminal_posix.cc) chains to these handlers after giving the terminal back.
void catch_ending_signals();

/// While alive, the ending signals wait; they take their course when it goes.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

/// The temporary name, in the open directory `dir_fd`, that an ending signal removes; it must
/// be shorter than 64 bytes. Call with the ending signals held.
void remove_on_signal(int dir_fd, const char* name);

/// No name to remove any more. Call with the ending signals held.
void keep_on_signal();

}  // namespace vxt
