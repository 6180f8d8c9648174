#include "platform/terminal_posix.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "platform/terminal_keys.h"

namespace vxt {
namespace {

constexpr int kReportTimeoutMs = 500;
// read_key returns "" after this long, so that a caller that polls for keys does not spin.
constexpr int kIdleWaitMs = 20;
constexpr char kShowCursor[] = "\x1b[?25h";
constexpr char kHideCursor[] = "\x1b[?25l";
constexpr char kCursorQuery[] = "\x1b[6n";

constexpr std::array<int, 7> kCaughtSignals{SIGINT, SIGQUIT, SIGTERM, SIGHUP,
                                            SIGABRT, SIGTSTP, SIGCONT};

// A signal handler can reach only file-scope data; this is what it needs to give the
// terminal back.
struct RawModeRecord {
  termios saved{};
  termios raw{};
  volatile sig_atomic_t active = 0;
  volatile sig_atomic_t show_cursor = 0;
  std::array<struct sigaction, kCaughtSignals.size()> previous{};
  std::array<bool, kCaughtSignals.size()> caught{};
};

RawModeRecord raw_mode;

size_t signal_slot(int signal_number) {
  for (size_t i = 0; i < kCaughtSignals.size(); ++i)
    if (kCaughtSignals[i] == signal_number) return i;
  return 0;
}

void show_cursor_directly() {
  // Nothing is left to do when standard error refuses even this.
  ssize_t ignored = ::write(STDERR_FILENO, kShowCursor, sizeof kShowCursor - 1);
  (void)ignored;
}

void give_terminal_back() {
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode.saved);
  if (raw_mode.show_cursor) show_cursor_directly();
}

extern "C" void on_signal(int signal_number);

void catch_signal(size_t slot) {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  ::sigaction(kCaughtSignals[slot], &action, nullptr);
}

// Only async-signal-safe calls here. The signal takes its earlier course once the terminal
// is back; a stop returns here when the program is continued, and raw mode comes back.
extern "C" void on_signal(int signal_number) {
  int saved_errno = errno;
  if (signal_number != SIGCONT) {
    if (raw_mode.active) give_terminal_back();
    size_t slot = signal_slot(signal_number);
    ::sigaction(signal_number, &raw_mode.previous[slot], nullptr);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal_number);
    ::sigprocmask(SIG_UNBLOCK, &unblocked, nullptr);
    ::raise(signal_number);
    if (raw_mode.active) catch_signal(slot);
  }
  if (raw_mode.active) ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode.raw);
  errno = saved_errno;
}

void catch_signals() {
  for (size_t slot = 0; slot < kCaughtSignals.size(); ++slot) {
    ::sigaction(kCaughtSignals[slot], nullptr, &raw_mode.previous[slot]);
    // A signal that the shell had us ignore stays ignored.
    raw_mode.caught[slot] = raw_mode.previous[slot].sa_handler != SIG_IGN;
    if (raw_mode.caught[slot]) catch_signal(slot);
  }
}

void release_signals() {
  for (size_t slot = 0; slot < kCaughtSignals.size(); ++slot)
    if (raw_mode.caught[slot]) ::sigaction(kCaughtSignals[slot], &raw_mode.previous[slot], nullptr);
}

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
      output_is_terminal_(::isatty(STDERR_FILENO) == 1) {}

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
  if (!input_is_terminal_ || ::tcgetattr(STDIN_FILENO, &raw_mode.saved) != 0) return;
  raw_mode.raw = raw_from(raw_mode.saved);
  catch_signals();
  raw_mode.active = 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode.raw);
}

void PosixTerminal::leave_raw_mode() {
  if (!raw_mode.active) return;
  raw_mode.active = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw_mode.saved);
  release_signals();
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
    console_.write("\x1b[" + std::to_string(position.row) + ";" + std::to_string(position.column) + "H");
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
