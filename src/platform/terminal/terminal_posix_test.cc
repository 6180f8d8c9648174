#include "platform/terminal/terminal_posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/console_posix.h"

namespace vxt {
namespace {

// The three standard descriptors on the slave side of a pseudo-terminal of the test's own; the
// master shows what the program wrote and types its keys.
class OnPseudoTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    for (int fd = 0; fd < 3; ++fd) {
      saved_[fd] = ::dup(fd);
      ::dup2(slave_, fd);
    }
  }
  void TearDown() override {
    for (int fd = 0; fd < 3; ++fd) {
      ::dup2(saved_[fd], fd);
      ::close(saved_[fd]);
    }
    ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  // Everything the program has written to the terminal so far.
  std::string shown() {
    std::string text;
    pollfd out{master_, POLLIN, 0};
    char buffer[256];
    while (::poll(&out, 1, 50) > 0 && (out.revents & POLLIN) != 0) {
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text;
  }

  bool canonical() {
    termios mode{};
    ::tcgetattr(slave_, &mode);
    return (mode.c_lflag & ICANON) != 0;
  }

  int master_ = -1;
  int slave_ = -1;
  int saved_[3] = {-1, -1, -1};
};

// The dialogue takes the terminal once, however often it begins, and gives it back once, with
// the cursor shown again.
TEST_F(OnPseudoTerminal, DialogueTakesAndGivesBackTheTerminalOnce) {
  PosixConsole console;
  PosixTerminal terminal(console);
  ASSERT_TRUE(terminal.input_and_output_are_terminals());
  ASSERT_TRUE(canonical());
  terminal.begin_dialogue();
  terminal.begin_dialogue();
  EXPECT_FALSE(canonical());
  terminal.end_dialogue();
  EXPECT_TRUE(canonical());
  EXPECT_EQ(shown(), "\x1b[?25h");
  terminal.end_dialogue();
  EXPECT_EQ(shown(), "");
}

// A terminal still in the dialogue when it goes away is given back; one that left it is not
// touched again.
TEST_F(OnPseudoTerminal, GoingAwayEndsAnOpenDialogueOnly) {
  PosixConsole console;
  {
    PosixTerminal terminal(console);
    terminal.begin_dialogue();
    ASSERT_FALSE(canonical());
  }
  EXPECT_TRUE(canonical());
  EXPECT_EQ(shown(), "\x1b[?25h");
  { PosixTerminal terminal(console); }
  EXPECT_EQ(shown(), "");
}

// Without a reported position the cursor goes back to the line's start and then right.
TEST_F(OnPseudoTerminal, CursorMovesWithinTheLineWithoutAReport) {
  PosixConsole console;
  PosixTerminal terminal(console);
  struct Case {
    int column;
    const char* expected;
  };
  for (Case c : {Case{1, "\r"}, Case{2, "\r\x1b[1C"}, Case{12, "\r\x1b[11C"}}) {
    terminal.move_cursor(CursorPosition{3, c.column});
    EXPECT_EQ(shown(), c.expected) << "column " << c.column;
  }
}

// The cursor's position comes from the terminal's report as soon as it is whole, with the keys
// typed before it kept for later; a position reported moves the cursor anywhere. The cursor is
// hidden and shown.
TEST_F(OnPseudoTerminal, TheReportedPositionIsTakenAndTheKeysAroundItKept) {
  PosixConsole console;
  PosixTerminal terminal(console);
  terminal.begin_dialogue();
  std::thread answer([this] {
    std::string asked;
    for (int i = 0; i < 100 && asked.find("\x1b[6n") == std::string::npos; ++i) asked += shown();
    static_cast<void>(::write(master_, "ab\x1b[5;7R", 8));
  });
  CursorPosition position = terminal.cursor_position();
  answer.join();
  ASSERT_EQ(::write(master_, "c", 1), 1);
  EXPECT_EQ(position.row, 5);
  EXPECT_EQ(position.column, 7);
  std::string keys;
  for (int i = 0; i < 3; ++i) keys += terminal.read_key();
  EXPECT_EQ(keys, "abc");
  terminal.move_cursor(CursorPosition{3, 4});
  terminal.set_cursor(false);
  terminal.set_cursor(true);
  EXPECT_EQ(shown(), "\x1b[3;4H\x1b[?25l\x1b[?25h");
  terminal.end_dialogue();
}

// A key typed is read; once the terminal is gone every key is Enter, so the dialogue ends.
TEST_F(OnPseudoTerminal, KeysAreReadAndAVanishedTerminalGivesEnter) {
  PosixConsole console;
  PosixTerminal terminal(console);
  terminal.begin_dialogue();
  ASSERT_EQ(::write(master_, "q", 1), 1);
  EXPECT_EQ(terminal.read_key(), "q");
  EXPECT_EQ(terminal.read_key(), "");
  ::close(master_);
  master_ = -1;
  EXPECT_EQ(terminal.read_key(), "\r");
  EXPECT_EQ(terminal.read_key(), "\r");
  terminal.end_dialogue();
}

// Standard input gone too: the read fails, and that also ends the input.
TEST_F(OnPseudoTerminal, AClosedInputGivesEnter) {
  PosixConsole console;
  PosixTerminal terminal(console);
  ::close(STDIN_FILENO);
  EXPECT_EQ(terminal.read_key(), "\r");
}

// Standard input from a pipe: the keys in it are read, and its end is the end of the input,
// whatever errno held before (a failed read of a signal or of no byte yet is no end).
TEST(PosixTerminalTest, TheEndOfAPipeGivesEnter) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  ASSERT_EQ(::write(ends[1], "q", 1), 1);
  ::close(ends[1]);
  int saved = ::dup(STDIN_FILENO);
  ::dup2(ends[0], STDIN_FILENO);
  ::close(ends[0]);
  PosixConsole console;
  PosixTerminal terminal(console);
  std::vector<std::string> keys;
  for (int error : {EAGAIN, EINTR, EAGAIN}) {
    errno = error;
    keys.push_back(terminal.read_key());
  }
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  EXPECT_EQ(keys, (std::vector<std::string>{"q", "\r", "\r"}));
}

// The key press outside the dialogue takes the terminal for the one key only; inside it, the
// terminal stays taken.
TEST_F(OnPseudoTerminal, WaitingForAKeyKeepsTheDialoguesMode) {
  PosixConsole console;
  PosixTerminal terminal(console);
  for (bool in_dialogue : {false, true}) {
    if (in_dialogue) terminal.begin_dialogue();
    bool raw_while_waiting = false;
    std::thread typist([&] {
      for (int i = 0; i < 100 && !raw_while_waiting; ++i) {
        raw_while_waiting = !canonical();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      static_cast<void>(::write(master_, "k\n", 2));
    });
    terminal.wait_for_key();
    typist.join();
    EXPECT_TRUE(raw_while_waiting) << "in dialogue " << in_dialogue;
    EXPECT_EQ(canonical(), !in_dialogue) << "in dialogue " << in_dialogue;
  }
  terminal.end_dialogue();
}

}  // namespace
}  // namespace vxt
