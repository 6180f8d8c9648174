#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/terminal/terminal.h"

namespace vxt {

/// The next input byte, waiting at most `timeout_ms`; nullopt when none came in time.
using NextByte = std::function<std::optional<unsigned char>(int timeout_ms)>;

/// How long the bytes of one escape sequence may lag behind each other; a lone ESC is the
/// Escape key.
constexpr int kSequenceByteTimeoutMs = 100;

/// The key that begins with byte `first`, in the console's form: "\0" + scan code 75, 77 or 83
/// for Left, Right and Delete, "\b" for either Backspace byte, "\r" for Enter, the byte itself
/// otherwise; "" for an escape sequence that is read whole and ignored.
std::string decode_key(unsigned char first, const NextByte& next);

/// Takes the first cursor report "ESC [ row ; column R" out of `input`, leaving the bytes
/// around it; nullopt when `input` holds none.
std::optional<CursorPosition> take_cursor_report(std::string& input);

}  // namespace vxt
