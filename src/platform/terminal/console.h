#pragma once

#include <cstdint>

#include "base/byte_sink.h"
#include "base/message_sink.h"

namespace vxt {

/// The console: messages on one side, the picture text for "SCRN:" on the other.
class Console : public MessageSink {
 public:
  /// Sets the text colour of the 16-colour palette (3 cyan, 7 the normal colour).
  virtual void set_colour(int colour) = 0;
  /// Where the picture text goes when the output is the console.
  virtual ByteSink& screen_output() = 0;
  /// Whether the picture text for the console is shown on a terminal, line by line as it comes.
  virtual bool screen_is_terminal() const { return false; }
  /// Says that `size` more bytes of picture text follow, 0 where that is not known, so that
  /// the screen output can make ready for them; nothing fails here.
  virtual void reserve_screen_output(uint64_t size) { static_cast<void>(size); }
};

}  // namespace vxt
