#pragma once

#include <string>

namespace vxt {

/// Row and column of the text cursor, both counted from 1.
struct CursorPosition {
  int row = 1;
  int column = 1;
};

/// The keyboard and the cursor, for the dialogue and the failure path's key press.
class Terminal {
 public:
  virtual ~Terminal() = default;

  /// True when neither standard input nor standard output is redirected.
  virtual bool input_and_output_are_terminals() = 0;
  /// Discards pending key presses, then waits for one key without echo.
  virtual void wait_for_key() = 0;
  /// Readies the keyboard for the dialogue: keys one at a time, without echo.
  virtual void begin_dialogue() = 0;
  /// Gives the keyboard back as it was and shows the cursor; safe to call more than once.
  virtual void end_dialogue() = 0;
  /// Current cursor position.
  virtual CursorPosition cursor_position() = 0;
  /// Moves the cursor.
  virtual void move_cursor(CursorPosition position) = 0;
  /// Shows or hides the cursor.
  virtual void set_cursor(bool visible) = 0;
  /// One key without waiting and without echo: "" when none is waiting, "\0" + scan code for an
  /// extended key.
  virtual std::string read_key() = 0;
};

}  // namespace vxt
