#pragma once

#include <optional>
#include <string>

#include "platform/terminal/console_posix.h"
#include "platform/terminal/terminal.h"

namespace vxt {

/// The dialogue's side of a POSIX terminal: keys from standard input in raw mode, cursor
/// control sequences shown on standard error.
class PosixTerminal : public Terminal {
 public:
  /// Shows its control sequences through `console`, in order with the other messages.
  explicit PosixTerminal(PosixConsole& console);
  ~PosixTerminal() override;
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  bool input_and_output_are_terminals() override;
  /// Waits in raw mode for one byte; the end of standard input ends the wait too.
  void wait_for_key() override;
  /// Puts standard input into raw mode, undone by end_dialogue or a signal.
  void begin_dialogue() override;
  /// Restores standard input and shows the cursor.
  void end_dialogue() override;
  /// The cursor position from the terminal's report, or column 1 of the current row when no
  /// report comes within half a second.
  CursorPosition cursor_position() override;
  /// Moves the cursor; without a report only within the current row.
  void move_cursor(CursorPosition position) override;
  /// Shows or hides the cursor; its shape is left to the terminal.
  void set_cursor(bool visible) override;
  /// One decoded key, "" when none is waiting; Enter once standard input has ended.
  std::string read_key() override;

 private:
  /// Keys one at a time without echo; a signal gives the terminal back (signals_posix).
  void enter_raw_mode();
  /// Ends raw mode; signals have nothing more to give back.
  void leave_raw_mode();
  /// The next byte, from the bytes kept back first.
  std::optional<unsigned char> next_byte(int timeout_ms);
  /// The next byte from standard input itself.
  std::optional<unsigned char> read_byte(int timeout_ms);
  PosixConsole& console_;
  bool input_is_terminal_;
  /// Whether standard error is a terminal, as the console found it.
  bool output_is_terminal_;
  bool in_dialogue_ = false;
  bool raw_mode_ = false;
  /// Whether the last cursor position came from the terminal's report.
  bool position_reported_ = false;
  bool input_ended_ = false;
  /// Bytes read while waiting for a report, not yet taken as keys.
  std::string pending_;
};

}  // namespace vxt
