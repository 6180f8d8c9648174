#include "platform/placement/new_file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/placement/file_attributes.h"
#include "platform/placement/output_rules.h"
#include "platform/placement/output_texts.h"
#include "platform/placement/temporary_files.h"
#include "platform/system/errors_posix.h"
#include "platform/system/file_io.h"
#include "platform/system/signals_posix.h"
#include "platform/system/temporary_names_posix.h"

namespace vxt {
namespace {

bool refused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

Fd anonymous_file_beside(FileOperations& ops, int dir) {
  if (!can_link_anonymous_files(ops)) return Fd();
  return Fd(ops.open(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
}

int NewFileOutput::create(Fd made) {
  fd_ = made.get() >= 0 ? std::move(made) : anonymous_file_beside(*target_.ops, target_.dir.get());
  if (fd_.get() >= 0) return 0;
  EndingSignalsHeld held;
  return create_named(O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, -1);
}

void NewFileOutput::write(const char* data, size_t size) {
  write_all(*target_.ops, fd_.get(), data, size, target_.name, kCannotWriteOutput);
}

// Gain: 9 to 12 % less time converting a 100 MB mixed drawing over an earlier output, 12 to
// 13 % for 200,000 L records (two runs of pairs side by side), than leaving the blocks to be
// found as the bytes come (ext4): the writes reserve nothing one by one, and the rename over
// the earlier output has no delayed blocks to allocate before it can go ahead. The size is
// exact, so no block stays past the end; where the call fails, the writes find their room.
void NewFileOutput::reserve(uint64_t size) {
  if (size == 0) return;
  static_cast<void>(target_.ops->allocate(fd_.get(), 0, static_cast<off_t>(size)));
}

void NewFileOutput::commit() {
  // The bytes reach the disk before the name does: a crash after the rename finds the new
  // content whole, never an empty file where the old one was.
  if (target_.ops->sync(fd_.get()) != 0) fail_errno(errno, target_.name, kCannotWriteOutput);
  if (!put_in_place()) return;
  // And the rename itself lasts, where the directory can be flushed: the new output is in
  // place either way.
  static_cast<void>(flush_directory(*target_.ops, target_.dir.get(), "."));
}

bool NewFileOutput::put_in_place() {
  // The new file gets its name and takes the target's in steps that no signal divides.
  AllSignalsHeld held;
  if (temp_.empty()) {
    if (int err = create_named(0, fd_.get()); err != 0)
      fail_errno(err, target_.name, kCannotPlaceOutput);
  }
  if (int err = close_checked(*target_.ops, fd_); err != 0)
    fail_errno(err, target_.name, kCannotWriteOutput);
  // The name may have become a link to the input during the run: the input stays as it is.
  FileFacts found;
  FileFacts followed;
  bool there = target_.look(found);
  bool leads = target_.look(followed, true);
  if (check_renamed_over(there ? std::optional(found) : std::nullopt,
                         leads ? std::optional(followed) : std::nullopt,
                         target_.input) == CommitCheck::is_input)
    target_.fail_is_input();
  // A signal that came before the rename ends the run with the earlier output as it was; one
  // that comes during it waits, and the run then ends with the new output in place.
  if (ending_signal_pending()) {
    drop();
    return false;
  }
  if (target_.ops->rename(target_.dir.get(), temp_.c_str(), target_.dir.get(),
                          target_.leaf.c_str()) != 0)
    fail_errno(errno, target_.name, kCannotPlaceOutput);
  keep_on_signal();
  temp_.clear();
  return true;
}

// Makes a temporary name: a new file opened with `flags`, or a link to the anonymous file
// `anonymous`. Call with the ending signals held. 0 or errno.
int NewFileOutput::create_named(int flags, int anonymous) {
  FileOperations& ops = *target_.ops;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = temporary_name();
    int result;
    if (anonymous < 0) {
      result = ops.open(target_.dir.get(), name.c_str(), flags, 0600);
      if (result >= 0) fd_ = Fd(result);
    } else {
      result = link_anonymous_file(ops, anonymous, target_.dir.get(), name.c_str());
    }
    if (result >= 0) {
      temp_ = name;
      remove_on_signal(target_.dir.get(), temp_.c_str());
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

void NewFileOutput::drop() {
  fd_.reset();
  if (temp_.empty()) return;
  EndingSignalsHeld held;
  keep_on_signal();
  target_.ops->unlink(target_.dir.get(), temp_.c_str());
  temp_.clear();
}

namespace {

// The mode a shell redirection would give a new file in `dir`: 0666 less the umask, or, where
// the directory has a default ACL, less what that ACL leaves out (the file then inherits the
// ACL's entries at its creation).
mode_t redirection_mode(FileOperations& ops, int dir) {
  constexpr mode_t kRequested = 0666;
  Fd readable(ops.open(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  char acl[1024];
  ssize_t size = readable.get() < 0 ? -1
                                    : ops.get_attribute(readable.get(), "system.posix_acl_default",
                                                        acl, sizeof acl);
  int mode = size > 0 ? mode_under_default_acl(acl, static_cast<size_t>(size), kRequested) : -1;
  return mode >= 0 ? static_cast<mode_t>(mode) : kRequested & ~ops.creation_mask();
}

}  // namespace

std::unique_ptr<OutputFile> create_new_output(OutputTarget target, Fd made) {
  std::string name = target.name;
  FileOperations& ops = *target.ops;
  mode_t mode = redirection_mode(ops, target.dir.get());
  auto output = std::make_unique<NewFileOutput>(std::move(target));
  if (int err = output->create(std::move(made)); err != 0)
    fail_errno(err, name, kCannotCreateOutput);
  if (ops.change_mode(output->fd(), mode) != 0) fail_errno(errno, name, kCannotCreateOutput);
  return output;
}

std::unique_ptr<OutputFile> try_replacing(const OutputTarget& target, Fd made) {
  auto output = std::make_unique<NewFileOutput>(target.copy());
  int err = output->create(std::move(made));
  if (refused(err)) return nullptr;
  if (err != 0) fail_errno(err, target.name, kCannotCreateOutput);
  // The attributes are read from the file at the name now: another run may have replaced the
  // one seen a moment ago, and renaming over it is the plan whichever file it is.
  FileOperations& ops = *target.ops;
  Fd old_fd(ops.open(target.dir.get(), target.leaf.c_str(),
                     O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat now;
  if (old_fd.get() < 0 || ops.stat_open(old_fd.get(), now) != 0 || !S_ISREG(now.st_mode))
    return nullptr;
  if (keep_attributes(ops, output->fd(), old_fd.get(), facts_of(now)) != 0) return nullptr;
  return output;
}

}  // namespace vxt
