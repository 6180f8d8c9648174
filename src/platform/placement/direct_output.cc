/*
 * Opens a device, a FIFO or an already open descriptor for output and writes straight into it.
 * Both functions obtain the descriptor first, then compare the file behind it with the one
 * planned, and only then wrap it in a DirectOutput, so no byte is written before the comparison.
 */
#include "platform/placement/direct_output.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/placement/output_texts.h"
#include "platform/system/errors_posix.h"
#include "platform/system/file_io.h"

namespace vxt {
namespace {

class DirectOutput : public OutputFile {
 public:
  DirectOutput(FileOperations& ops, Fd fd, std::string name)
      : ops_(ops), fd_(std::move(fd)), name_(std::move(name)) {}
  void write(const char* data, size_t size) override {
    write_all(ops_, fd_.get(), data, size, name_, kCannotWriteOutput);
  }
  // Closing can report a write error that came late, so its result decides whether the commit
  // succeeded.
  void commit() override {
    if (int err = close_checked(ops_, fd_); err != 0) fail_errno(err, name_, kCannotWriteOutput);
  }

 private:
  FileOperations& ops_;
  Fd fd_;
  std::string name_;
};

int open_without_following(const OutputTarget& target, int flags) {
  return target.ops->open(target.dir.get(), target.leaf.c_str(),
                          O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | flags);
}

}  // namespace

std::unique_ptr<OutputFile> open_direct_output(OutputTarget target, const FileFacts& planned) {
  FileOperations& ops = *target.ops;
  Fd fd(open_without_following(target, O_NONBLOCK));
  // ENXIO can also come from a device, where waiting would not help; only a planned FIFO is opened
  // again, this time blocking.
  if (fd.get() < 0 && errno == ENXIO && S_ISFIFO(planned.mode))
    fd = Fd(open_without_following(target, 0));
  if (fd.get() < 0) fail_errno(errno, target.name, kCannotWriteOutput);
  struct stat now;
  if (ops.stat_open(fd.get(), now) != 0) fail_errno(errno, target.name, kCannotWriteOutput);
  if (!same_file(facts_of(now), planned)) target.fail_swapped();
  // Left non-blocking, a write to a full pipe would fail with EAGAIN instead of waiting.
  if (ops.set_blocking(fd.get()) != 0) fail_errno(errno, target.name, kCannotWriteOutput);
  return std::make_unique<DirectOutput>(ops, std::move(fd), target.name);
}

std::unique_ptr<OutputFile> open_descriptor_output(OutputTarget target, int descriptor,
                                                   const FileFacts& planned) {
  FileOperations& ops = *target.ops;
  Fd fd(ops.duplicate(descriptor));
  if (fd.get() < 0) fail_errno(errno, target.name, kCannotWriteOutput);
  struct stat now;
  if (ops.stat_open(fd.get(), now) != 0) fail_errno(errno, target.name, kCannotWriteOutput);
  // Tested before the plan, so that the input gets its own message.
  if (same_file(facts_of(now), target.input)) target.fail_is_input();
  if (!same_file(facts_of(now), planned)) target.fail_swapped();
  return std::make_unique<DirectOutput>(ops, std::move(fd), target.name);
}

}  // namespace vxt
