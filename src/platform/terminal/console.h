#pragma once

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
};

}  // namespace vxt
