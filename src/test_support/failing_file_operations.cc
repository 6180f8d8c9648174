/*
 * Passes file operations on to the real system after noting each by name, and makes chosen ones
 * fail so that a test can reach error paths. Most methods first ask fails, which records the call
 * and weighs it against the rules of fail and the number given to fail_call; a call that is to
 * fail returns -1 with errno set, and, except in close, the system is not asked. Calls on a
 * descriptor go by the name that opened stored for its number. The three queries at the end only
 * record themselves.
 */
#include "test_support/failing_file_operations.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace vxt::test {

void FailingFileOperations::fail(const std::string& operation, const std::string& name, int nth,
                                 int error) {
  // The rule's own count starts at 0 here, so nth counts matching calls from now on, not from the
  // start of the record. Rules add up and stay after they fire.
  rules_.push_back(Rule{operation, name, nth, error});
}

void FailingFileOperations::fail_call(size_t nth, int error) {
  // One request is held at a time: a second replaces the first. Unlike a rule, it counts from the
  // start of calls.
  failing_call_ = nth;
  failing_error_ = error;
}

bool FailingFileOperations::fails(const char* operation, const std::string& name, bool* end) {
  std::string call = std::string(operation) + " " + name;
  // The hook runs before the call is recorded, so operations it makes through this object come
  // earlier in calls and take the lower numbers.
  if (before) before(call);
  calls.push_back(call);
  // -1 stands for no failure, since 0 already asks for the end of the file.
  int error = -1;
  if (calls.size() == failing_call_) error = failing_error_;
  for (Rule& rule : rules_) {
    if (rule.operation != operation || name.find(rule.name) == std::string::npos) continue;
    // Every matching rule counts the call, even when an error is already chosen; if several are
    // due, the last one added wins, over fail_call too. The equality makes a rule fire once: with
    // nth 2, the first match passes, the second fails, the third passes.
    if (++rule.seen == rule.nth) error = rule.error;
  }
  if (error < 0) return false;
  if (error == 0 && end != nullptr) {
    *end = true;
    return false;
  }
  // An operation that has no end to report gets EIO for an error of 0, so that its -1 still comes
  // with a real errno.
  errno = error == 0 ? EIO : error;
  return true;
}

std::string FailingFileOperations::name_of(int fd) const {
  auto it = names_.find(fd);
  // A descriptor not obtained through this object, such as standard input, goes by its number: "fd
  // 0".
  return it == names_.end() ? "fd " + std::to_string(fd) : it->second;
}

int FailingFileOperations::opened(int fd, const std::string& name) {
  // close leaves the old entry in place, so a number the system hands out again must take its new
  // name here.
  if (fd >= 0) names_[fd] = name;
  return fd;
}

int FailingFileOperations::open(int dir, const char* name, int flags, mode_t mode) {
  // No descriptor of ours outlives an exec: a program started from ours would hold the output
  // open, and its lock with it.
  if ((flags & O_CLOEXEC) == 0) {
    std::fprintf(stderr, "open of %s without O_CLOEXEC\n", name);
    std::abort();
  }
  // O_TMPFILE includes the bit of O_DIRECTORY on Linux, so the whole mask is compared: a test for
  // any common bit would take a plain directory open for an anonymous file.
  std::string shown = (flags & O_TMPFILE) == O_TMPFILE ? "anonymous in " + std::string(name) : name;
  if (fails("open", shown)) return -1;
  return opened(real_.open(dir, name, flags, mode), shown);
}

int FailingFileOperations::open_unique(char* pattern) {
  if (fails("open_unique", pattern)) return -1;
  // Kept apart from the next line because the order of evaluating arguments is unspecified: the
  // name could otherwise be copied from pattern before the call has filled it in.
  int fd = real_.open_unique(pattern);
  return opened(fd, pattern);
}

int FailingFileOperations::close(int fd) {
  std::string name = name_of(fd);
  if (fails("close", name)) {
    // The descriptor goes all the same, as it does after a close that reports an error.
    int error = errno;
    real_.close(fd);
    // The real close may change errno, so the chosen error is put back.
    errno = error;
    return -1;
  }
  return real_.close(fd);
}

int FailingFileOperations::duplicate(int fd) {
  std::string name = name_of(fd);
  if (fails("duplicate", name)) return -1;
  // The copy takes the name of the original, so a rule on that name counts calls through either
  // descriptor.
  return opened(real_.duplicate(fd), name);
}

int FailingFileOperations::link(int from_dir, const char* from, int dir, const char* name,
                                int flags) {
  if (fails("link", name)) return -1;
  return real_.link(from_dir, from, dir, name, flags);
}

int FailingFileOperations::rename(int from_dir, const char* from, int dir, const char* name) {
  // Both names are recorded, so a rule can match the source or the target; link goes by its new
  // name alone.
  if (fails("rename", std::string(from) + " " + name)) return -1;
  return real_.rename(from_dir, from, dir, name);
}

int FailingFileOperations::unlink(int dir, const char* name) {
  if (fails("unlink", name)) return -1;
  return real_.unlink(dir, name);
}

int FailingFileOperations::make_directory(int dir, const char* name, mode_t mode) {
  if (fails("make_directory", name)) return -1;
  return real_.make_directory(dir, name, mode);
}

int FailingFileOperations::stat(int dir, const char* name, struct stat& info, int flags) {
  if (fails("stat", name)) return -1;
  return real_.stat(dir, name, info, flags);
}

int FailingFileOperations::stat_open(int fd, struct stat& info) {
  // A rule's operation must match in full, so one for "stat" does not count this call.
  if (fails("stat_open", name_of(fd))) return -1;
  return real_.stat_open(fd, info);
}

int FailingFileOperations::stat_file_system(int fd, struct statfs& info) {
  if (fails("stat_file_system", name_of(fd))) return -1;
  return real_.stat_file_system(fd, info);
}

int FailingFileOperations::access(int dir, const char* name, int mode, int flags) {
  if (fails("access", name)) return -1;
  return real_.access(dir, name, mode, flags);
}

ssize_t FailingFileOperations::read_link(const char* path, char* text, size_t size) {
  if (fails("read_link", path)) return -1;
  return real_.read_link(path, text, size);
}

ssize_t FailingFileOperations::read(int fd, char* data, size_t size) {
  bool end = false;
  if (fails("read", name_of(fd), &end)) return -1;
  // An early end leaves the file untouched, so a later read goes on from the same offset.
  return end ? 0 : real_.read(fd, data, std::min(size, most_read));
}

ssize_t FailingFileOperations::read_at(int fd, char* data, size_t size, off_t offset) {
  bool end = false;
  if (fails("read_at", name_of(fd), &end)) return -1;
  return end ? 0 : real_.read_at(fd, data, std::min(size, most_read), offset);
}

ssize_t FailingFileOperations::write(int fd, const char* data, size_t size) {
  if (fails("write", name_of(fd))) return -1;
  // With most_written at 3, a caller that loops over 10 bytes sees 3, 3, 3 and 1.
  return real_.write(fd, data, std::min(size, most_written));
}

ssize_t FailingFileOperations::write_at(int fd, const char* data, size_t size, off_t offset) {
  if (fails("write_at", name_of(fd))) return -1;
  return real_.write_at(fd, data, std::min(size, most_written), offset);
}

off_t FailingFileOperations::seek(int fd, off_t offset, int whence) {
  if (fails("seek", name_of(fd))) return -1;
  return real_.seek(fd, offset, whence);
}

int FailingFileOperations::sync(int fd) {
  if (fails("sync", name_of(fd))) return -1;
  return real_.sync(fd);
}

int FailingFileOperations::truncate(int fd, off_t size) {
  if (fails("truncate", name_of(fd))) return -1;
  return real_.truncate(fd, size);
}

int FailingFileOperations::allocate(int fd, off_t offset, off_t size) {
  if (fails("allocate", name_of(fd))) return -1;
  return real_.allocate(fd, offset, size);
}

int FailingFileOperations::set_blocking(int fd) {
  if (fails("set_blocking", name_of(fd))) return -1;
  return real_.set_blocking(fd);
}

int FailingFileOperations::lock(int fd) {
  if (fails("lock", name_of(fd))) return -1;
  return real_.lock(fd);
}

int FailingFileOperations::try_lock(int fd) {
  if (fails("try_lock", name_of(fd))) return -1;
  return real_.try_lock(fd);
}

int FailingFileOperations::change_mode(int fd, mode_t mode) {
  if (fails("change_mode", name_of(fd))) return -1;
  return real_.change_mode(fd, mode);
}

int FailingFileOperations::change_owner(int fd, uid_t uid, gid_t gid) {
  if (fails("change_owner", name_of(fd))) return -1;
  return real_.change_owner(fd, uid, gid);
}

ssize_t FailingFileOperations::list_attributes(int fd, char* list, size_t size) {
  if (fails("list_attributes", name_of(fd))) return -1;
  return real_.list_attributes(fd, list, size);
}

ssize_t FailingFileOperations::get_attribute(int fd, const char* name, char* value, size_t size) {
  // Rules and the record see the file's name, not the attribute's.
  if (fails("get_attribute", name_of(fd))) return -1;
  return real_.get_attribute(fd, name, value, size);
}

int FailingFileOperations::set_attribute(int fd, const char* name, const char* value, size_t size) {
  if (fails("set_attribute", name_of(fd))) return -1;
  return real_.set_attribute(fd, name, value, size);
}

int FailingFileOperations::remove_attribute(int fd, const char* name) {
  if (fails("remove_attribute", name_of(fd))) return -1;
  return real_.remove_attribute(fd, name);
}

uint64_t FailingFileOperations::file_size_limit() {
  // Takes a number in the count of fail_call but skips fails, so neither the hook nor a failure
  // applies.
  calls.push_back("file_size_limit");
  return size_limit;
}

mode_t FailingFileOperations::creation_mask() {
  calls.push_back("creation_mask");
  return real_.creation_mask();
}

uid_t FailingFileOperations::effective_user() {
  calls.push_back("effective_user");
  return real_.effective_user();
}

}  // namespace vxt::test
