#include "platform/terminal/console_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/file_io.h"
#include "platform/system/file_operations_posix.h"

namespace vxt {
namespace {

constexpr size_t kPendingLimit = 1 << 14;

// The pipe size asked for standard output: a pipe of the default 64 KiB takes a block of the
// picture in pieces, each a switch to the reader and back.
constexpr int kScreenPipeSize = 1 << 20;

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

bool PosixConsole::screen_is_terminal() const { return ::isatty(STDOUT_FILENO) == 1; }

// A pipe is made large (where the system refuses, it stays as it is); a regular file takes the
// room of the bytes at once, past where they will be written, as a named output does.
void PosixConsole::reserve_screen_output(uint64_t size) {
  PosixFileOperations ops;
  struct stat info {};
  if (ops.stat_open(STDOUT_FILENO, info) != 0) return;
  if (S_ISFIFO(info.st_mode)) {
    if (::fcntl(STDOUT_FILENO, F_GETPIPE_SZ) < kScreenPipeSize)
      static_cast<void>(::fcntl(STDOUT_FILENO, F_SETPIPE_SZ, kScreenPipeSize));
    return;
  }
  if (!S_ISREG(info.st_mode) || size == 0) return;
  int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
  off_t at =
      flags >= 0 && (flags & O_APPEND) != 0 ? info.st_size : ops.seek(STDOUT_FILENO, 0, SEEK_CUR);
  if (at < 0) return;
  static_cast<void>(ops.allocate(STDOUT_FILENO, at, static_cast<off_t>(size)));
}

ByteSink& PosixConsole::screen_output() {
  flush();
  return stdout_sink_;
}

}  // namespace vxt
