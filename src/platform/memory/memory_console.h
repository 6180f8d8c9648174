#pragma once

#include <string>

#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace vxt {

/// The console and terminal of a run that has no terminal: messages go to one sink and the
/// picture text to another, as standard error and standard output do when redirected. Every
/// key read is Enter, as at the end of a redirected input.
class MemoryConsole : public Console, public Terminal {
 public:
  MemoryConsole(ByteSink& messages, ByteSink& screen) : messages_(messages), screen_(screen) {}

  void write(std::string_view text) override { messages_.write(text.data(), text.size()); }
  void line_end() override { write("\n"); }
  void set_colour(int) override {}
  ByteSink& screen_output() override { return screen_; }

  bool input_and_output_are_terminals() override { return false; }
  void wait_for_key() override {}
  void begin_dialogue() override {}
  void end_dialogue() override {}
  CursorPosition cursor_position() override { return cursor_; }
  void move_cursor(CursorPosition position) override { cursor_ = position; }
  void set_cursor(bool) override {}
  std::string read_key() override { return "\r"; }

 private:
  ByteSink& messages_;
  ByteSink& screen_;
  CursorPosition cursor_;
};

}  // namespace vxt
