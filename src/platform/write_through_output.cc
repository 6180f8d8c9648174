/*
 * Collects the whole output in an anonymous temporary file and copies it over an existing target
 * only in commit. Until then write touches just the held file, so a run that fails earlier leaves
 * the target as it was. commit checks the target's identity and the room for the copy before it
 * changes any contents.
 */
#include "platform/write_through_output.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "base/failure.h"
#include "platform/directory_tree_posix.h"
#include "platform/errors_posix.h"
#include "platform/signals_posix.h"
#include "platform/temporary_files.h"

namespace vxt {
namespace {

constexpr size_t kCopyBlock = size_t{1} << 16;
constexpr char kCannotWrite[] = "cannot write the output";
constexpr char kCannotHold[] = "cannot keep the output in the directory for temporary files (TMPDIR)";

// Fails before the target is touched when the copy cannot fit: over the file-size limit, or,
// where the file system can tell at once, over the free space.
void check_room(int fd, off_t size, const std::string& name) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur)
    fail_errno(EFBIG, name, kCannotWrite);
#ifdef FALLOC_FL_KEEP_SIZE
  // Reserves blocks without changing the file's visible size. Errors other than a lack of space or
  // quota are passed over, as the copy may still succeed.
  if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      (errno == ENOSPC || errno == EDQUOT))
    fail_errno(errno, name, kCannotWrite);
#else
  (void)fd;
#endif
}

}  // namespace

WriteThroughOutput::WriteThroughOutput(OutputTarget target, const FileFacts& planned)
    : target_(std::move(target)), planned_(planned), held_(anonymous_file(kCannotHold)),
      held_dir_(temp_directory()) {}

void WriteThroughOutput::write(const char* data, size_t size) {
  write_all(held_.get(), data, size, held_dir_, kCannotHold);
}

void WriteThroughOutput::commit() {
  // A signal now would leave the target half written; it waits for the copy.
  EndingSignalsHeld held;
  const std::string& name = target_.name;
  // Without O_TRUNC the old contents survive until the checks have passed; without O_CREAT a
  // target that has vanished is an error. O_NOFOLLOW refuses a symbolic link as the last
  // component.
  Fd target(::openat(target_.dir.get(), target_.leaf.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
  if (target.get() < 0) fail_errno(errno, name, kCannotWrite);
  // Asks the open descriptor, not the name, so the file checked is the very one written below.
  struct stat now;
  if (::fstat(target.get(), &now) != 0) fail_errno(errno, name, kCannotWrite);
  switch (check_written_file(planned_, facts_of(now), target_.input)) {
    case CommitCheck::go: break;
    case CommitCheck::is_input: target_.fail_is_input();
    case CommitCheck::swapped:
      throw Failure("Path/File access error")
          .because("another file took the output's name during the run; it was left as it is")
          .in_file(name);
  }
  // After the writes the offset equals the number of bytes held, so it must be taken before the
  // rewind.
  off_t size = ::lseek(held_.get(), 0, SEEK_CUR);
  if (size < 0 || ::lseek(held_.get(), 0, SEEK_SET) != 0) fail_errno(errno, held_dir_, kCannotHold);
  check_room(target.get(), size, name);
  std::vector<char> block(kCopyBlock);
  while (size_t n = read_some(held_.get(), block.data(), block.size(), held_dir_, kCannotHold))
    write_all(target.get(), block.data(), n, name, kCannotWrite);
  // Cuts off the tail of a longer old file: 10 bytes copied over 25 would otherwise leave 15 old
  // ones behind.
  if (::ftruncate(target.get(), size) != 0) fail_errno(errno, name, kCannotWrite);
  // Closing can report a write error that was delayed until now, so its result counts too.
  if (int err = target.close_checked(); err != 0) fail_errno(err, name, kCannotWrite);
}

}  // namespace vxt
