#include "platform/terminal/terminal_posix.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/system/signals_posix.h"
#include "platform/terminal/terminal_keys.h"

namespace vxt {
namespace {

constexpr int kReportTimeoutMs = 500;
// read_key returns "" after this long, so that a caller that polls for keys does not spin.
constexpr int kIdleWaitMs = 20;
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kCursorQuery[] = "\x1b[6n";

// A signal handler can reach only file-scope data; this is what it needs to give the
// terminal back, and to take it again after a stop.
struct RawModeRecord {
  termios saved{};
  termios raw{};
  volatile sig_atomic_t show_cursor = 0;
  UndoSlot slot = -1;
};

RawModeRecord raw_mode;

void show_cursor_directly() {
  // Nothing is left to do when standard error refuses even this.
  ssize_t ignored = ::write(STDERR_FILENO, kShowCursor, sizeof kShowCursor - 1);
  (void)ignored;
}

// Only async-signal-safe calls in these two: they run in the signal module's handlers.
void give_terminal_back() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode.saved);
  if (raw_mode.show_cursor) show_cursor_directly();
}

void take_terminal_again() { ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode.raw); }

// Keys one at a time without echo; Ctrl-C still interrupts, and output processing stays on so
// that line ends still return the carriage.
termios raw_from(const termios& saved) {
  termios raw = saved;
  raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | IEXTEN));
  raw.c_iflag &= static_cast<tcflag_t>(~(ICRNL | INLCR | IGNCR | IXON));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

int milliseconds_until(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PosixTerminal::PosixTerminal(PosixConsole& console)
    : console_(console),
      input_is_terminal_(::isatty(STDIN_FILENO) == 1),
      output_is_terminal_(console.is_terminal()) {}

// The console that shows our text may be going away too, so the cursor is shown directly.
PosixTerminal::~PosixTerminal() {
  if (!in_dialogue_) return;
  in_dialogue_ = false;
  leave_raw_mode();
  if (output_is_terminal_) show_cursor_directly();
}

bool PosixTerminal::input_and_output_are_terminals() {
  return input_is_terminal_ && ::isatty(STDOUT_FILENO) == 1;
}

void PosixTerminal::wait_for_key() {
  console_.flush();
  if (!in_dialogue_) enter_raw_mode();
  ::tcflush(STDIN_FILENO, TCIFLUSH);
  pending_.clear();
  read_byte(-1);
  if (!in_dialogue_) leave_raw_mode();
}

void PosixTerminal::begin_dialogue() {
  if (in_dialogue_) return;
  in_dialogue_ = true;
  raw_mode.show_cursor = output_is_terminal_;
  enter_raw_mode();
}

void PosixTerminal::end_dialogue() {
  if (!in_dialogue_) return;
  in_dialogue_ = false;
  leave_raw_mode();
  if (output_is_terminal_) console_.write(kShowCursor);
}

void PosixTerminal::enter_raw_mode() {
  if (!input_is_terminal_ || raw_mode_ || ::tcgetattr(STDIN_FILENO, &raw_mode.saved) != 0) return;
  raw_mode.raw = raw_from(raw_mode.saved);
  if (raw_mode.slot < 0) raw_mode.slot = register_undo({give_terminal_back, take_terminal_again});
  EndingSignalsHeld held;
  raw_mode_ = true;
  arm_undo(raw_mode.slot, true);
  take_terminal_again();
}

void PosixTerminal::leave_raw_mode() {
  if (!raw_mode_) return;
  EndingSignalsHeld held;
  raw_mode_ = false;
  arm_undo(raw_mode.slot, false);
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode.saved);
}

CursorPosition PosixTerminal::cursor_position() {
  position_reported_ = false;
  if (!input_is_terminal_ || !output_is_terminal_) return CursorPosition{};
  console_.write(kCursorQuery);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kReportTimeoutMs);
  std::string arrived;
  for (;;) {
    std::optional<unsigned char> byte = read_byte(milliseconds_until(deadline));
    if (!byte) break;
    arrived += static_cast<char>(*byte);
    if (*byte != 'R') continue;
    std::optional<CursorPosition> report = take_cursor_report(arrived);
    if (!report) continue;
    pending_ += arrived;
    position_reported_ = true;
    return *report;
  }
  pending_ += arrived;
  return CursorPosition{};
}

void PosixTerminal::move_cursor(CursorPosition position) {
  if (!output_is_terminal_) return;
  if (position_reported_) {
    console_.write("\x1b[" + std::to_string(position.row) + ";" + std::to_string(position.column) +
                   "H");
    return;
  }
  std::string move = "\r";
  if (position.column > 1) move += "\x1b[" + std::to_string(position.column - 1) + "C";
  console_.write(move);
}

void PosixTerminal::set_cursor(bool visible) {
  if (output_is_terminal_) console_.write(visible ? kShowCursor : kHideCursor);
}

std::string PosixTerminal::read_key() {
  std::optional<unsigned char> first = next_byte(kIdleWaitMs);
  if (!first) return input_ended_ ? "\r" : "";
  return decode_key(*first, [this](int timeout_ms) { return next_byte(timeout_ms); });
}

std::optional<unsigned char> PosixTerminal::next_byte(int timeout_ms) {
  if (pending_.empty()) return read_byte(timeout_ms);
  unsigned char byte = static_cast<unsigned char>(pending_.front());
  pending_.erase(0, 1);
  return byte;
}

// The end of the input, and a read error, count as the end: the dialogue then takes Enter for
// every key rather than hang.
std::optional<unsigned char> PosixTerminal::read_byte(int timeout_ms) {
  if (input_ended_) return std::nullopt;
  pollfd input{STDIN_FILENO, POLLIN, 0};
  if (::poll(&input, 1, timeout_ms) <= 0) return std::nullopt;
  unsigned char byte;
  ssize_t n = ::read(STDIN_FILENO, &byte, 1);
  if (n == 1) return byte;
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return std::nullopt;
  input_ended_ = true;
  return std::nullopt;
}

}  // namespace vxt
