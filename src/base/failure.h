#pragma once

#include <exception>
#include <string>

namespace vxt {

/// How a run that did not finish ends: which message and which exit status.
enum class FailureKind {
  general,       ///< "<text> in module VXTCONVM at address ..." and exit status 1
  header_check,  ///< the input is not a VXT file; exit status 1
  usage,         ///< the usage screen was shown; exit status 2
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

 private:
  FailureKind kind_;
  std::string text_;
};

/// Ends the run through the general failure path with `text`.
[[noreturn]] void fail(const char* text);

/// The general failure message: line end, text, module and address (line number as XXXX:XXXX).
std::string failure_message(const std::string& text, unsigned long line_number);

/// Exit status for a run that ended with a failure of this kind.
int exit_status(FailureKind kind);

}  // namespace vxt
