#pragma once

#include <string_view>

namespace vxt {

/// Where the run's messages go: text at the cursor and line ends.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  /// Writes message text at the cursor.
  virtual void write(std::string_view text) = 0;
  /// Ends a message line.
  virtual void line_end() = 0;
  /// Whether the messages go to a terminal, which obeys control bytes.
  virtual bool is_terminal() const { return false; }

  /// Counts a warning that was written (warn() does), for --strict.
  void count_warning() { ++warnings_; }
  /// How many warnings were written.
  unsigned long warnings() const { return warnings_; }

 private:
  unsigned long warnings_ = 0;
};

}  // namespace vxt
