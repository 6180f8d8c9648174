#include "platform/terminal/console_posix.h"

#include <unistd.h>

#include "platform/system/file_io.h"
#include "platform/system/file_operations_posix.h"

namespace vxt {
namespace {

constexpr size_t kPendingLimit = 1 << 14;

}  // namespace

PosixConsole::PosixConsole() : stderr_is_terminal_(::isatty(STDERR_FILENO) == 1) {}

PosixConsole::~PosixConsole() { flush(); }

// Messages are best effort: a closed standard error must not hide the run's result.
void PosixConsole::write_out(std::string_view text) {
  const char* data = text.data();
  size_t size = text.size();
  while (size > 0) {
    ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n <= 0) break;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void PosixConsole::flush() {
  if (pending_.empty()) return;
  write_out(pending_);
  pending_.clear();
}

void PosixConsole::write(std::string_view text) {
  // A long text (the echo of a long comment) goes out as it is, not through a copy.
  if (text.size() >= kPendingLimit) {
    flush();
    write_out(text);
    return;
  }
  pending_.append(text);
  // A terminal sees every piece at once (stars show progress); a pipe gets large writes.
  if (stderr_is_terminal_ || pending_.size() >= kPendingLimit) flush();
}

void PosixConsole::line_end() { write("\n"); }

void PosixConsole::set_colour(int colour) {
  if (!stderr_is_terminal_) return;
  write(colour == 3 ? "\x1b[36m" : "\x1b[39m");
}

void PosixConsole::StdoutSink::write(const char* data, size_t size) {
  PosixFileOperations ops;
  write_all(ops, STDOUT_FILENO, data, size, "standard output", "cannot write");
}

ByteSink& PosixConsole::screen_output() {
  flush();
  return stdout_sink_;
}

}  // namespace vxt
