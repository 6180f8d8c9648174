#pragma once

#include <string>
#include <string_view>

#include "app/byte_sink.h"

namespace vxt {

/// Row and column of the text cursor, both counted from 1.
struct CursorPosition {
  int row = 1;
  int column = 1;
};

/// The console: messages and dialogue on one side, the picture text for "SCRN:" on the other.
class Console {
 public:
  virtual ~Console() = default;

  /// Writes message text at the cursor (banner, echoes, stars, failures, usage screen).
  virtual void write(std::string_view text) = 0;
  /// Ends a message line.
  virtual void line_end() = 0;
  /// Sets the text colour of the 16-colour palette (3 cyan, 7 the normal colour).
  virtual void set_colour(int colour) = 0;
  /// Where the picture text goes when the output is the console.
  virtual ByteSink& screen_output() = 0;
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
  /// Shows or hides the cursor with the shape of scan lines first..last.
  virtual void set_cursor(bool visible, int first_scan_line, int last_scan_line) = 0;
  /// One key without waiting and without echo: "" when none is waiting, "\0" + scan code for an
  /// extended key.
  virtual std::string read_key() = 0;
  /// Reads one line with echo; Enter does not move the cursor.
  virtual std::string read_line_with_echo() = 0;
};

}  // namespace vxt
