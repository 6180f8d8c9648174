#pragma once

#include <signal.h>

#include "platform/system/undo_table.h"

namespace vxt {

/// The one place that handles signals. SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, the timers'
/// and user signals, SIGXCPU and SIGABRT run what is registered below and then end the process
/// as they would have (status 128 + n); SIGTSTP runs the undo of what can be done again,
/// stops, and redoes it when continued. A signal the caller had us ignore stays ignored.
/// Called once, first of all.
void catch_ending_signals();

/// A write beyond the file-size limit (ulimit -f) fails with EFBIG from here on, reported as
/// "Disk full", instead of killing the process with SIGXFSZ and leaving a half-written output
/// beside the target.
void report_file_size_limit_as_error();

/// Adds an entry, not yet armed. Call before the entry's data can be needed.
UndoSlot register_undo(UndoAction action);

/// Arms or disarms an entry: a signal runs only armed ones, the latest registered first. Call
/// with the ending signals held when the entry's data change at the same moment.
void arm_undo(UndoSlot slot, bool armed);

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

/// While alive, every signal that can be held waits (SIGKILL and SIGSTOP cannot), those whose
/// default ends the process without a handler of ours too: for steps that must not be cut
/// short, such as writing into the target itself.
class AllSignalsHeld {
 public:
  AllSignalsHeld();
  ~AllSignalsHeld();
  AllSignalsHeld(const AllSignalsHeld&) = delete;
  AllSignalsHeld& operator=(const AllSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

/// True when a signal that ends the run is waiting to be delivered: one of ours, or one whose
/// default action ends the process.
bool ending_signal_pending();

}  // namespace vxt
