#pragma once

#include <string>

#include "platform/console.h"
#include "platform/terminal_posix.h"

namespace vxt {

/// The console over POSIX: messages on standard error, the picture text on standard output.
class PosixConsole : public Console {
 public:
  PosixConsole();
  ~PosixConsole() override;

  void write(std::string_view text) override;
  void line_end() override;
  void set_colour(int colour) override;
  ByteSink& screen_output() override;
  bool input_and_output_are_terminals() override;
  void wait_for_key() override;

  void begin_dialogue() override;
  void end_dialogue() override;
  CursorPosition cursor_position() override;
  void move_cursor(CursorPosition position) override;
  void set_cursor(bool visible, int first_scan_line, int last_scan_line) override;
  std::string read_key() override;
  std::string read_line_with_echo() override;

  /// Hands buffered message text to standard error.
  void flush();

 private:
  class StdoutSink : public ByteSink {
   public:
    void write(const char* data, size_t size) override;
  };

  bool stderr_is_terminal_;
  std::string pending_;
  StdoutSink stdout_sink_;
  /// The dialogue's keys and cursor; shows its text through write() so that order is kept.
  PosixTerminal terminal_{[this](std::string_view text) { write(text); }};
};

}  // namespace vxt
