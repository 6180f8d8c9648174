#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace vxt {

/// The dialogue's side of a POSIX terminal: keys from standard input in raw mode, cursor
/// control sequences shown on standard error.
class PosixTerminal {
 public:
  /// Shows text on standard error, in order with the console's other messages.
  using Show = std::function<void(std::string_view)>;

  explicit PosixTerminal(Show show);
  ~PosixTerminal();
  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  /// Puts standard input into raw mode, undone by end_dialogue or a signal.
  void begin_dialogue();
  /// Restores standard input and shows the cursor.
  void end_dialogue();
  /// The cursor position from the terminal's report, or column 1 of the current row when no
  /// report comes within half a second.
  CursorPosition cursor_position();
  /// Moves the cursor; without a report only within the current row.
  void move_cursor(CursorPosition position);
  /// Shows or hides the cursor; its shape is left to the terminal.
  void set_cursor(bool visible);
  /// One decoded key, "" when none is waiting; Enter once standard input has ended.
  std::string read_key();
  /// Reads keys up to Enter, echoing them itself so that Enter does not move the cursor.
  std::string read_line_with_echo();

 private:
  /// Ends the dialogue's raw mode and gives the signals back to their earlier handlers.
  void leave_raw_mode();
  /// The next byte, from the bytes kept back first.
  std::optional<unsigned char> next_byte(int timeout_ms);
  /// The next byte from standard input itself.
  std::optional<unsigned char> read_byte(int timeout_ms);
  /// Reads until a key arrives.
  std::string wait_for_key();

  Show show_;
  bool input_is_terminal_;
  bool output_is_terminal_;
  bool in_dialogue_ = false;
  /// Whether the last cursor position came from the terminal's report.
  bool position_reported_ = false;
  bool input_ended_ = false;
  /// Bytes read while waiting for a report, not yet taken as keys.
  std::string pending_;
};

}  // namespace vxt
