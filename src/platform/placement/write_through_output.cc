#include "platform/placement/write_through_output.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <vector>

#include "base/failure.h"
#include "platform/placement/backup_folder.h"
#include "platform/placement/output_texts.h"
#include "platform/placement/temporary_files.h"
#include "platform/system/errors_posix.h"
#include "platform/system/file_io.h"
#include "platform/system/signals_posix.h"

namespace vxt {
namespace {

constexpr size_t kCopyBlock = size_t{1} << 16;
constexpr char kBackupSuffix[] = ".vxtconv-backup";
constexpr char kCannotHold[] =
    "cannot keep the output in the directory for temporary files (TMPDIR)";
constexpr char kCannotBackUp[] = "cannot keep a backup of the output before writing into it";

// Fails before the target is touched when the copy cannot fit: over the file-size limit, or,
// where the file system can tell at once, over the free space.
void check_room(FileOperations& ops, int fd, off_t size, const std::string& name) {
  if (static_cast<uint64_t>(size) > ops.file_size_limit())
    fail_errno(EFBIG, name, kCannotWriteOutput);
  if (size > 0 && ops.allocate(fd, 0, size) != 0 && (errno == ENOSPC || errno == EDQUOT))
    fail_errno(errno, name, kCannotWriteOutput);
}

// Copies `size` bytes from the start of `from` over the start of `to` and cuts `to` there;
// 0 or the errno of the first step that failed.
int copy_content(FileOperations& ops, int from, int to, off_t size) {
  std::vector<char> block(kCopyBlock);
  for (off_t done = 0; done < size;) {
    size_t want =
        static_cast<size_t>(std::min<off_t>(size - done, static_cast<off_t>(block.size())));
    ssize_t n = read_block_at(ops, from, block.data(), want, done);
    if (n < 0) return errno;
    if (n == 0) return EIO;
    if (int err = write_all_at(ops, to, block.data(), static_cast<size_t>(n), done); err != 0)
      return err;
    done += n;
  }
  if (ops.truncate(to, size) != 0) return errno;
  return ops.sync(to) != 0 ? errno : 0;
}

// Where an open directory is, for messages; "." when the system does not say.
std::string path_of(FileOperations& ops, int dir) {
  char path[PATH_MAX];
  std::string link = "/proc/self/fd/" + std::to_string(dir);
  ssize_t size = ops.read_link(link.c_str(), path, sizeof path);
  if (size <= 0 || static_cast<size_t>(size) == sizeof path) return ".";
  return std::string(path, static_cast<size_t>(size));
}

// The old content of the target, whole and flushed, until the new one is; it goes when the
// run goes on from here, whether the new content is in place or the old one is back.
class Backup {
 public:
  /// Copies the first `size` bytes of `target`, which is the file `old`; ends the run (nothing
  /// written yet) on a failure.
  Backup(const OutputTarget& target, int target_fd, const struct stat& old)
      : ops_(*target.ops), size_(old.st_size), owner_(old.st_uid), target_name_(target.name) {
    create(target, old);
    int err = copy_content(ops_, target_fd, fd_.get(), size_);
    // A backup gets its name only once it is whole: a kill or a crash during the copy leaves
    // none, rather than a part that a later run would take for the old content.
    if (err == 0 && !named_) err = give_name();
    // The backup's name lasts before the first byte of the target changes.
    if (err == 0) err = flush_directory(ops_, dir_, ".");
    if (err != 0) {
      static_cast<void>(remove());
      fail_errno(err, shown_, target_name_, kCannotBackUp);
    }
  }
  ~Backup() { static_cast<void>(remove()); }
  Backup(const Backup&) = delete;
  Backup& operator=(const Backup&) = delete;

  /// Puts the old content back into `target_fd`; 0 or errno (the backup then stays).
  int put_back(int target_fd) {
    int err = copy_content(ops_, fd_.get(), target_fd, size_);
    if (err != 0) named_ = false;
    return err;
  }
  /// Where the backup is, as it is shown.
  const std::string& shown() const { return shown_; }
  /// The new content is whole and flushed, or the old one is back: the backup goes, and its
  /// removal lasts, so that a crash does not bring it back. 0 or the errno of the removal
  /// (the backup then stays).
  int remove() {
    fd_.reset();
    if (!named_) return 0;
    int err = ops_.unlink(dir_, name_.c_str()) != 0 ? errno : 0;
    named_ = false;
    if (err == 0) static_cast<void>(flush_directory(ops_, dir_, "."));
    return err;
  }

 private:
  // Beside the target where its directory takes a file, else in the runner's backup folder,
  // where every later run into the file looks: a backup is kept only where the next run into
  // its target finds it.
  void create(const OutputTarget& target, const struct stat& old) {
    std::string of_file = backup_name_of_file(old.st_dev, old.st_ino);
    BackupFolder kept = look_at_backup_folder(ops_);
    if (kept.error != 0) fail_errno(kept.error, kept.path, target_name_, kCannotBackUp);
    if (kept.dir.get() >= 0) {
      struct stat found;
      shown_ = kept.path + "/" + of_file;
      if (ops_.stat(kept.dir.get(), of_file.c_str(), found, AT_SYMLINK_NOFOLLOW) == 0)
        fail_in_the_way(kept.dir.get(), of_file);
      if (errno != ENOENT) fail_errno(errno, shown_, target_name_, kCannotBackUp);
    }
    std::string beside = backup_name(target.leaf, old.st_ino);
    shown_ = path_of(ops_, target.dir.get()) + "/" + beside;
    int err = open_in(target.dir.get(), beside);
    if (err == 0) return;
    if (err != EACCES && err != EPERM && err != EROFS)
      fail_errno(err, shown_, target_name_, kCannotBackUp);
    create_in_folder(of_file, err);
  }

  // Where the target's directory takes no file (refused with `refusal`): the backup folder,
  // where it lasts, else none and no write-through.
  void create_in_folder(const std::string& of_file, int refusal) {
    BackupFolder folder = open_backup_folder(ops_);
    if (folder.error != 0)
      fail_errno(folder.error, folder.path, target_name_,
                 std::string(kCannotBackUp) + " in " + folder.path);
    if (folder.dir.get() < 0)
      fail_errno(refusal, shown_, target_name_,
                 std::string(kCannotBackUp) + ": its directory takes none, and " + folder.unfit +
                     "; the output is left as it is");
    shown_ = folder.path + "/" + of_file;
    own_dir_ = std::move(folder.dir);
    if (int err = open_in(own_dir_.get(), of_file); err != 0)
      fail_errno(err, shown_, target_name_, kCannotBackUp);
  }

  // Opens the backup that is to be `name` in `dir`: without a name where the file system
  // allows, else at its name. 0 or errno; ends the run when a file is at the name.
  int open_in(int dir, const std::string& name) {
    struct stat found;
    if (ops_.stat(dir, name.c_str(), found, AT_SYMLINK_NOFOLLOW) == 0) fail_in_the_way(dir, name);
    if (errno != ENOENT) return errno;
    dir_ = dir;
    name_ = name;
    if (can_link_anonymous_files(ops_)) {
      fd_ = Fd(ops_.open(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
      if (fd_.get() >= 0) return 0;
      // The errors of a file system or a kernel without anonymous files.
      if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
    }
    fd_ =
        Fd(ops_.open(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (fd_.get() < 0 && errno == EEXIST) fail_in_the_way(dir, name);
    if (fd_.get() < 0) return errno;
    named_ = true;
    return 0;
  }

  // Names the whole backup; 0 or errno. Ends the run when a file took the name meanwhile.
  int give_name() {
    if (link_anonymous_file(ops_, fd_.get(), dir_, name_.c_str()) == 0) {
      named_ = true;
      return 0;
    }
    if (errno == EEXIST) fail_in_the_way(dir_, name_);
    return errno;
  }

  // Ends the run: a file is at the backup's name `name` in `dir`, shown as `shown_`. A backup
  // left by a run that was killed may hold the only whole copy of the old content; a file of
  // anyone else there (in a sticky directory, say) was put there to mislead.
  [[noreturn]] void fail_in_the_way(int dir, const std::string& name) {
    if (!left_by_a_run(dir, name))
      fail_access("a file planted at the backup's name is in the way: " + shown_ +
                      " is another user's or no regular file, so no backup of this output; "
                      "the output is left as it is",
                  target_name_);
    fail_access("a backup of an earlier run is in the way: " + shown_ +
                    " may hold the output's old content; put it back or remove it",
                target_name_);
  }

  // Whether the file at `name` may be a backup of a run into this target: a regular file of
  // the target's owner or of this process's user.
  bool left_by_a_run(int dir, const std::string& name) {
    struct stat found;
    if (ops_.stat(dir, name.c_str(), found, AT_SYMLINK_NOFOLLOW) != 0) return false;
    return S_ISREG(found.st_mode) &&
           (found.st_uid == owner_ || found.st_uid == ops_.effective_user());
  }

  FileOperations& ops_;
  off_t size_;
  uid_t owner_;
  std::string target_name_;
  Fd fd_;
  /// The backup folder, held open while the backup is in it.
  Fd own_dir_;
  /// Where the backup is: the target's directory (which outlives the backup) or the backup
  /// folder, and its name there, which is ours to remove once `named_`.
  int dir_ = AT_FDCWD;
  std::string name_;
  bool named_ = false;
  std::string shown_;
};

}  // namespace

std::string backup_name(const std::string& leaf, ino_t ino) {
  std::string name = leaf + kBackupSuffix;
  return name.size() <= NAME_MAX ? name : std::to_string(ino) + kBackupSuffix;
}

WriteThroughOutput::WriteThroughOutput(OutputTarget target, const FileFacts& planned)
    : target_(std::move(target)),
      planned_(planned),
      held_(anonymous_file(*target_.ops, kCannotHold)),
      held_dir_(temp_directory()) {}

void WriteThroughOutput::write(const char* data, size_t size) {
  write_all(*target_.ops, held_.get(), data, size, held_dir_, kCannotHold);
}

Fd WriteThroughOutput::open_target() {
  const std::string& name = target_.name;
  FileOperations& ops = *target_.ops;
  // A FIFO or a link put in the target's place neither blocks the open nor is followed.
  Fd target(ops.open(target_.dir.get(), target_.leaf.c_str(),
                     O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (target.get() < 0 && (errno == ELOOP || errno == ENXIO || errno == ENOENT))
    target_.fail_swapped();
  if (target.get() < 0) fail_errno(errno, name, kCannotWriteOutput);
  struct stat now;
  if (ops.stat_open(target.get(), now) != 0) fail_errno(errno, name, kCannotWriteOutput);
  switch (check_written_file(planned_, facts_of(now), target_.input)) {
    case CommitCheck::go: break;
    case CommitCheck::is_input: target_.fail_is_input();
    case CommitCheck::swapped: target_.fail_swapped();
  }
  if (ops.set_blocking(target.get()) != 0) fail_errno(errno, name, kCannotWriteOutput);
  // Another run writing into the same file goes first; an ending signal still ends the wait.
  if (ops.try_lock(target.get()) == 0) return target;
  if (errno != EAGAIN && errno != EACCES && errno != EINTR)
    fail_errno(errno, name, "cannot lock the output for writing into it");
  tell_directly(name +
                ": another process holds a lock on this file; waiting until it lets go "
                "(Ctrl-C ends the wait)");
  while (ops.lock(target.get()) != 0) {
    if (errno == EINTR) continue;
    fail_errno(errno, name, "cannot lock the output for writing into it");
  }
  return target;
}

void WriteThroughOutput::commit() {
  const std::string& name = target_.name;
  FileOperations& ops = *target_.ops;
  Fd target = open_target();
  // From here to the end the old content is never lost: no signal divides the steps.
  AllSignalsHeld held;
  // A signal that came before the first byte ends the run with the old content as it was.
  if (ending_signal_pending()) return;
  off_t size = ops.seek(held_.get(), 0, SEEK_END);
  if (size < 0) fail_errno(errno, held_dir_, kCannotHold);
  struct stat old;
  if (ops.stat_open(target.get(), old) != 0) fail_errno(errno, name, kCannotWriteOutput);
  // The room taken ahead for the copy lies past the old end until the copy fills it: a run that
  // ends before the first byte gives it back.
  std::optional<Backup> made;
  try {
    check_room(ops, target.get(), size, name);
    made.emplace(target_, target.get(), old);
  } catch (const Failure&) {
    static_cast<void>(ops.truncate(target.get(), old.st_size));
    throw;
  }
  Backup& backup = *made;
  int err = copy_content(ops, held_.get(), target.get(), size);
  if (err == 0) {
    // A backup left after a run that went well would refuse every later run into the target.
    if (int removal = backup.remove(); removal != 0)
      fail_errno(removal, backup.shown(), name,
                 "the output is written, but its backup " + backup.shown() +
                     " cannot be removed; remove it");
    return;
  }
  if (backup.put_back(target.get()) != 0)
    fail_errno(err, name, name,
               std::string(kCannotWriteOutput) + "; its old content is kept in " + backup.shown());
  if (int removal = backup.remove(); removal != 0)
    fail_errno(err, name, name,
               std::string(kCannotWriteOutput) + "; its old content is back, but its backup " +
                   backup.shown() + " cannot be removed; remove it");
  fail_errno(err, name, kCannotWriteOutput);
}

}  // namespace vxt
