#include "platform/console_posix.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_system_posix.h"

namespace vxt {
namespace {

constexpr size_t kPendingLimit = 1 << 14;

// Keeps the terminal in raw mode without echo while it lives.
class RawInput {
 public:
  RawInput() : active_(::tcgetattr(STDIN_FILENO, &saved_) == 0) {
    if (!active_) return;
    termios raw = saved_;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  ~RawInput() {
    if (active_) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  RawInput(const RawInput&) = delete;
  RawInput& operator=(const RawInput&) = delete;

 private:
  termios saved_{};
  bool active_;
};

}  // namespace

PosixConsole::PosixConsole() : stderr_is_terminal_(::isatty(STDERR_FILENO) == 1) {}

PosixConsole::~PosixConsole() { flush(); }

void PosixConsole::flush() {
  if (pending_.empty()) return;
  // Messages are best effort: a closed standard error must not hide the run's result.
  const char* data = pending_.data();
  size_t size = pending_.size();
  while (size > 0) {
    ssize_t n = ::write(STDERR_FILENO, data, size);
    if (n <= 0) break;
    data += n;
    size -= static_cast<size_t>(n);
  }
  pending_.clear();
}

void PosixConsole::write(std::string_view text) {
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
  write_all(STDOUT_FILENO, data, size, "standard output");
}

ByteSink& PosixConsole::screen_output() {
  flush();
  return stdout_sink_;
}

bool PosixConsole::input_and_output_are_terminals() {
  return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1;
}

void PosixConsole::wait_for_key() {
  flush();
  RawInput raw;
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  char key;
  while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
}

}  // namespace vxt
