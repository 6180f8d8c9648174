/*
 * Looks up the target's name relative to its open directory, so a directory renamed during the run
 * is still the one used, and ends the run with messages that carry the user's name for the output.
 */
#include "platform/placement/output_target.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/placement/output_texts.h"
#include "platform/system/errors_posix.h"

namespace vxt {

OutputTarget OutputTarget::copy() const {
  Fd copied(ops->duplicate(dir.get()));
  if (copied.get() < 0) fail_errno(errno, name, kCannotCreateOutput);
  return OutputTarget{ops, std::move(copied), leaf, name, input_name, input};
}

bool OutputTarget::look(FileFacts& facts, bool follow) const {
  struct stat info;
  // Any failure of the stat counts as no file, and `facts` then stays untouched.
  if (ops->stat(dir.get(), leaf.c_str(), info, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0) return false;
  facts = facts_of(info);
  return true;
}

void OutputTarget::fail_is_input() const { fail_is_the_input(name, input_name); }

void OutputTarget::fail_swapped() const {
  fail_access("another file took the output's name during the run; it was left as it is", name);
}

}  // namespace vxt
