#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/message_sink.h"

namespace vxt {

/// `text` in double quotes for a line of ours: printable ASCII as it stands, `"` and `\` behind
/// a backslash, tab, CR and LF as \t, \r and \n, every other byte as \xNN. Beyond `limit` bytes
/// the text is cut and "..." follows the closing quote.
std::string quoted(std::string_view text, size_t limit = 32);

/// `text` with every control byte as \xNN, so that a terminal shows it and does not obey it:
/// the bytes below 32 (tab too, unless `keep_tab`), DEL, and the C1 controls U+0080 to U+009F
/// in their UTF-8 form (C2 80 to C2 9F). Other bytes, UTF-8 letters among them, stand.
std::string without_controls(std::string_view text, bool keep_tab = false);

/// Bytes of the file or of a name in a text of the original's: as they stand, or, where the
/// messages go to a terminal, with the control bytes but tab shown as \xNN, as ls shows names.
inline std::string as_shown(const MessageSink& messages, std::string_view text) {
  return messages.is_terminal() ? without_controls(text, true) : std::string(text);
}

/// Writes `text` as as_shown has it, without a copy where it stands as it is.
inline void write_shown(MessageSink& messages, std::string_view text) {
  if (messages.is_terminal())
    messages.write(without_controls(text, true));
  else
    messages.write(text);
}

}  // namespace vxt
