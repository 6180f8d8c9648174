#include "platform/placement/direct_output.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/placement/directory_tree_posix.h"
#include "platform/system/errors_posix.h"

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
    if (int err = fd_.close_checked(); err != 0) fail_errno(err, name_, kCannotWrite);
  }

 private:
  Fd fd_;
  std::string name_;
};

int open_without_following(const OutputTarget& target, int flags) {
  return ::openat(target.dir.get(), target.leaf.c_str(),
                  O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | flags);
}

}  // namespace

std::unique_ptr<OutputFile> open_direct_output(OutputTarget target, const FileFacts& planned) {
  Fd fd(open_without_following(target, O_NONBLOCK));
  if (fd.get() < 0 && errno == ENXIO && S_ISFIFO(planned.mode)) fd = Fd(open_without_following(target, 0));
  if (fd.get() < 0) fail_errno(errno, target.name, kCannotWrite);
  struct stat now;
  if (::fstat(fd.get(), &now) != 0) fail_errno(errno, target.name, kCannotWrite);
  if (!same_file(facts_of(now), planned)) target.fail_swapped();
  int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    fail_errno(errno, target.name, kCannotWrite);
  return std::make_unique<DirectOutput>(std::move(fd), target.name);
}

}  // namespace vxt
