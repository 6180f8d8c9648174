#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/message_sink.h"
#include "platform/placement/file_system.h"

namespace vxt {

/// Messages held back until the run knows whether they stand: in memory, and past a limit in a
/// work file, so that the memory held does not grow with them. Reports the terminal of the
/// messages' final place, so that they read as they would have there.
class HeldMessages : public MessageSink {
 public:
  HeldMessages(const MessageSink& final_place, FileSystem& fs)
      : final_place_(final_place), fs_(fs) {}

  void write(std::string_view text) override;
  void line_end() override { write("\n"); }
  bool is_terminal() const override { return final_place_.is_terminal(); }

  /// Hands the held messages on to `to` in order, with their count of warnings.
  void replay(MessageSink& to);

 private:
  const MessageSink& final_place_;
  FileSystem& fs_;
  std::string pending_;
  std::unique_ptr<WorkFile> spilled_;
};

}  // namespace vxt
