#include "platform/console_posix.h"

namespace vxt {

void PosixConsole::begin_dialogue() {}

void PosixConsole::end_dialogue() {}

CursorPosition PosixConsole::cursor_position() { return CursorPosition{}; }

void PosixConsole::move_cursor(CursorPosition) {}

void PosixConsole::set_cursor(bool, int, int) {}

std::string PosixConsole::read_key() { return "\r"; }

std::string PosixConsole::read_line_with_echo() { return ""; }

}  // namespace vxt
