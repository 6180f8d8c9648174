#include "base/failure.h"

#include <cstdio>

#include "base/quoted_text.h"

namespace vxt {

void fail(const char* text) { throw Failure(text); }

std::string failure_message(const std::string& text, unsigned long line_number) {
  char address[16];
  unsigned long n = line_number & 0xFFFFFFFFUL;
  std::snprintf(address, sizeof address, "%04lX:%04lX", n >> 16, n & 0xFFFFUL);
  return "\n" + text + " in module VXTCONVM at address " + address + "\n";
}

std::string diagnostic(std::string_view file, unsigned long line, std::string_view text) {
  std::string out = "vxtconv: ";
  if (!file.empty()) {
    out.append(file);
    if (line > 0) out.append(":").append(std::to_string(line));
    out.append(": ");
  }
  // Names, words and values come from the user and the file: a line of ours never carries a
  // control byte to the terminal, nor a line end that would forge a line.
  return without_controls(out.append(text));
}

void tell(MessageSink& messages, std::string_view file, unsigned long line, std::string_view text) {
  messages.write(diagnostic(file, line, text));
  messages.line_end();
}

void warn(MessageSink& messages, std::string_view file, unsigned long line, std::string_view text) {
  tell(messages, file, line, text);
  messages.count_warning();
}

int exit_status(FailureKind kind) { return kind == FailureKind::usage ? 2 : 1; }

}  // namespace vxt
