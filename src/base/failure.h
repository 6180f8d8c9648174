#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "base/message_sink.h"

namespace vxt {

/// How a run that did not finish ends: which message and which exit status.
enum class FailureKind {
  general,       ///< "<text> in module VXTCONVM at address ..." and exit status 1
  header_check,  ///< the input is not a VXT file; exit status 1
  usage,         ///< the usage screen was shown; exit status 2
  refused,       ///< the run chose not to go on (--strict): only the cause; exit status 1
};

/// The one exception that ends a run early; caught once, in run_conversion.
class Failure : public std::exception {
 public:
  Failure(FailureKind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
  /// A failure of the general path with the system's own text ("Overflow", "Disk full", ...).
  explicit Failure(std::string text) : Failure(FailureKind::general, std::move(text)) {}

  /// Which way the run ends.
  FailureKind kind() const { return kind_; }
  /// The failure's text as the message shows it.
  const std::string& text() const { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

  /// Says in our own words what was wrong; shown on a line of its own after the text.
  Failure& because(std::string cause) {
    cause_ = std::move(cause);
    return *this;
  }
  /// Names the file that the cause is about, with a line of it or none (0); without it the
  /// cause is about the input line being read.
  Failure& in_file(std::string file, unsigned long line = 0) {
    file_ = std::move(file);
    line_ = line;
    return *this;
  }
  const std::string& cause() const { return cause_; }
  const std::string& file() const { return file_; }
  unsigned long line() const { return line_; }

 private:
  FailureKind kind_;
  std::string text_;
  std::string cause_;
  std::string file_;
  unsigned long line_ = 0;
};

/// Ends the run through the general failure path with `text`.
[[noreturn]] void fail(const char* text);

/// The general failure message: line end, text, module and address (line number as XXXX:XXXX).
std::string failure_message(const std::string& text, unsigned long line_number);

/// A line of our own in the form compilers use: "vxtconv: FILE:LINE: text", or
/// "vxtconv: FILE: text" for line 0, or "vxtconv: text" without a file; no line end.
std::string diagnostic(std::string_view file, unsigned long line, std::string_view text);

/// Writes a warning, a line of our own (see diagnostic), to the messages, counts it and goes on.
void warn(MessageSink& messages, std::string_view file, unsigned long line, std::string_view text);

/// Writes a warning about no file ("vxtconv: text"), as warn does.
inline void warn(MessageSink& messages, std::string_view text) { warn(messages, "", 0, text); }

/// Writes a line of our own that is not a warning (a failure's cause, a note) to the messages.
void tell(MessageSink& messages, std::string_view file, unsigned long line, std::string_view text);

/// Exit status for a run that ended with a failure of this kind.
int exit_status(FailureKind kind);

}  // namespace vxt
