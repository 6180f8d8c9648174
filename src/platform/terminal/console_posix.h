#pragma once

#include <string>

#include "platform/terminal/console.h"

namespace vxt {

/// The console over POSIX: messages on standard error, the picture text on standard output.
class PosixConsole : public Console {
 public:
  PosixConsole();
  ~PosixConsole() override;

  void write(std::string_view text) override;
  void line_end() override;
  bool is_terminal() const override { return stderr_is_terminal_; }
  void set_colour(int colour) override;
  ByteSink& screen_output() override;
  bool screen_is_terminal() const override;
  void reserve_screen_output(uint64_t size) override;

  /// Hands buffered message text to standard error.
  void flush();

 private:
  class StdoutSink : public ByteSink {
   public:
    void write(const char* data, size_t size) override;
  };

  /// Hands `text` to standard error, as far as it takes it.
  static void write_out(std::string_view text);

  bool stderr_is_terminal_;
  std::string pending_;
  StdoutSink stdout_sink_;
};

}  // namespace vxt
