/*
 * Gathers message text in memory, appends it to a work file each time 64 KiB or more are pending,
 * and replays it all in the order written.
 */
#include "run/held_messages.h"

#include <memory>

#include "base/std_compat.h"

namespace vxt {
namespace {

constexpr size_t kHeldInMemory = size_t{1} << 16;

}  // namespace

void HeldMessages::write(std::string_view text) {
  pending_.append(text);
  if (pending_.size() < kHeldInMemory) return;
  if (!spilled_) spilled_ = fs_.create_work_file();
  spilled_->write(pending_.data(), pending_.size());
  pending_.clear();
}

void HeldMessages::replay(MessageSink& to) {
  // Spilled text is older than whatever is still pending, so it goes out first.
  if (spilled_) {
    ByteSource& held = spilled_->reopen_for_reading();
    auto block = make_unique_for_overwrite<char[]>(kHeldInMemory);
    for (size_t got; (got = held.read(block.get(), kHeldInMemory)) > 0;)
      to.write(std::string_view(block.get(), got));
  }
  if (!pending_.empty()) to.write(pending_);
  // The count is kept apart from the text, so it is passed on one warning at a time.
  for (unsigned long n = warnings(); n > 0; --n) to.count_warning();
}

}  // namespace vxt
