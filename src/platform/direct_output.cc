/*
 * Writes to an existing target in place: opening empties it where that applies, each write goes
 * straight to the descriptor, and commit only closes it.
 */
#include "platform/direct_output.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/errors_posix.h"

namespace vxt {
namespace {

constexpr char kCannotWrite[] = "cannot write the output";

class DirectOutput : public OutputFile {
 public:
  DirectOutput(Fd fd, std::string name) : fd_(std::move(fd)), name_(std::move(name)) {}
  void write(const char* data, size_t size) override {
    write_all(fd_.get(), data, size, name_, kCannotWrite);
  }
  void commit() override {
    // Some write errors show up only at close, so its result decides whether the output succeeded.
    if (int err = fd_.close_checked(); err != 0) fail_errno(err, name_, kCannotWrite);
  }

 private:
  Fd fd_;
  std::string name_;
};

}  // namespace

std::unique_ptr<OutputFile> open_direct_output(OutputTarget target) {
  // Without O_CREAT a target that has vanished is an error, not a new file.
  Fd fd(::openat(target.dir.get(), target.leaf.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) fail_errno(errno, target.name, kCannotWrite);
  return std::make_unique<DirectOutput>(std::move(fd), target.name);
}

}  // namespace vxt
