#pragma once

#include <array>
#include <csignal>

namespace vxt {

/// An entry of the table of what a signal undoes. `undo` and `redo` run inside a signal
/// handler: only async-signal-safe calls. `redo` (may be null) puts back after a stop what
/// `undo` took away; entries without it are left alone by a stop.
struct UndoAction {
  void (*undo)();
  void (*redo)();
};

/// A place in the table; at most a handful exist.
using UndoSlot = int;

/// The table of what a signal undoes, each entry armed or not. It lives in static storage and
/// neither allocates nor locks, so that a signal handler may run it.
class UndoTable {
 public:
  /// Adds an entry, not yet armed; -1 when the table is full.
  UndoSlot add(UndoAction action) {
    if (count_ == kMaxEntries) return -1;
    entries_[count_].action = action;
    entries_[count_].armed = 0;
    return count_++;
  }
  /// Arms or disarms an entry; a slot that is none is left alone.
  void arm(UndoSlot slot, bool armed) {
    if (slot >= 0 && slot < count_) entries_[slot].armed = armed ? 1 : 0;
  }
  /// Runs the undo of every armed entry, the latest added first; with `only_redoable`, only
  /// of those that can be redone.
  void undo_armed(bool only_redoable) const {
    for (int i = count_ - 1; i >= 0; --i) {
      const Entry& entry = entries_[i];
      if (entry.armed && (!only_redoable || entry.action.redo != nullptr)) entry.action.undo();
    }
  }
  /// Runs the redo of every armed entry that has one, the first added first.
  void redo_armed() const {
    for (int i = 0; i < count_; ++i) {
      const Entry& entry = entries_[i];
      if (entry.armed && entry.action.redo != nullptr) entry.action.redo();
    }
  }

 private:
  static constexpr int kMaxEntries = 8;
  struct Entry {
    UndoAction action{};
    volatile sig_atomic_t armed = 0;
  };
  std::array<Entry, kMaxEntries> entries_{};
  int count_ = 0;
};

}  // namespace vxt
