/*
 * Forwards the console's dialogue operations to terminal_, which does the work; only set_cursor
 * changes anything on the way, dropping its two integers and passing on just the visibility.
 */
#include "platform/console_posix.h"

namespace vxt {

void PosixConsole::begin_dialogue() { terminal_.begin_dialogue(); }

void PosixConsole::end_dialogue() { terminal_.end_dialogue(); }

CursorPosition PosixConsole::cursor_position() { return terminal_.cursor_position(); }

void PosixConsole::move_cursor(CursorPosition position) { terminal_.move_cursor(position); }

void PosixConsole::set_cursor(bool visible, int, int) { terminal_.set_cursor(visible); }

std::string PosixConsole::read_key() { return terminal_.read_key(); }

std::string PosixConsole::read_line_with_echo() { return terminal_.read_line_with_echo(); }

}  // namespace vxt
