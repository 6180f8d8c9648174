#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <vector>

#include "base/failure.h"
#include "platform/errors_posix.h"
#include "platform/signals_posix.h"

namespace vxt {
namespace {

constexpr int kMaxLinks = 40;
constexpr size_t kCopyBlock = size_t{1} << 16;
constexpr char kCannotCreate[] = "cannot create the output";
constexpr char kCannotWrite[] = "cannot write the output";
constexpr char kCannotReplace[] = "cannot put the output in place";
constexpr char kCannotHold[] = "cannot keep the output in the directory for temporary files (TMPDIR)";
constexpr char kCannotReadInput[] = "cannot read the input";

// Owns a file descriptor; closes it without a check (used where the data do not matter).
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  /// Closes with a check, so that a late write error (NFS, quota) is not lost; 0 or errno.
  int close_checked() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) != 0 && errno != EINTR ? errno : 0;
  }

 private:
  int fd_;
};

size_t read_some(int fd, char* data, size_t size, const std::string& name, const char* what) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) fail_errno(errno, name, what);
  }
}

class FdSource : public ByteSource {
 public:
  FdSource(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  size_t read(char* data, size_t size) override {
    return read_some(fd_.get(), data, size, name_, kCannotReadInput);
  }

 private:
  Fd fd_;
  std::string name_;
};

std::string temp_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// A file in TMPDIR that no other process can reach: anonymous where the file system allows,
// else removed at once. Ends the run when it cannot be made.
Fd anonymous_file(const std::string& what) {
  std::string dir = temp_directory();
  int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) return Fd(fd);
  std::string pattern = dir + "/vxtconv-work-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  // No signal may come between the creation and the removal.
  EndingSignalsHeld held;
  fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) fail_errno(errno, pattern, dir, what);
  ::unlink(path.data());
  return Fd(fd);
}

class PosixWorkFile : public WorkFile, public ByteSource {
 public:
  PosixWorkFile() : fd_(anonymous_file(kCannotCreateWork)), dir_(temp_directory()) {}
  void write(const char* data, size_t size) override {
    write_all(fd_.get(), data, size, dir_, "cannot write the work file");
  }
  ByteSource& reopen_for_reading() override {
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) fail_errno(errno, dir_, "cannot read the work file");
    return *this;
  }
  size_t read(char* data, size_t size) override {
    return read_some(fd_.get(), data, size, dir_, "cannot read the work file");
  }

 private:
  static constexpr char kCannotCreateWork[] =
      "cannot create the work file in the directory for temporary files (TMPDIR)";
  Fd fd_;
  std::string dir_;
};

// Where an output name leads: the open directory that holds the file, and its name there.
struct Place {
  Fd dir;
  std::string leaf;
  /// The name itself is a symbolic link.
  bool through_link = false;
  /// The walk stopped at a link that the rule below does not let us follow.
  bool protected_link = false;
};

std::deque<std::string> components(const std::string& path) {
  std::deque<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    if (slash > start) parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

// The kernel's protected_symlinks rule, whatever the machine's setting: in a sticky directory
// that everybody may write, a link is followed only when it belongs to the user running the
// program or to the directory's owner. Otherwise another user could steer the output anywhere.
bool is_protected_link(int dir_fd, const struct stat& link) {
  struct stat dir;
  if (::fstat(dir_fd, &dir) != 0) return true;
  bool open_sticky = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
  return open_sticky && link.st_uid != ::geteuid() && link.st_uid != dir.st_uid;
}

int open_directory(int at, const char* name) {
  return ::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Follows `name` one part at a time, the links as the kernel would but under the rule above,
// and holds each directory open so that none can be swapped behind our back. 0 or errno.
int find_place(const std::string& name, Place& place) {
  std::deque<std::string> rest = components(name);
  if (rest.empty() || name.back() == '/') return EISDIR;
  place.dir = Fd(open_directory(AT_FDCWD, name[0] == '/' ? "/" : "."));
  int links = 0;
  while (!rest.empty()) {
    if (place.dir.get() < 0) return errno;
    std::string part = std::move(rest.front());
    rest.pop_front();
    bool last = rest.empty();
    struct stat info;
    if (::fstatat(place.dir.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT || !last) return errno;
      place.leaf = part;
      return 0;
    }
    if (S_ISLNK(info.st_mode)) {
      if (++links > kMaxLinks) return ELOOP;
      if (is_protected_link(place.dir.get(), info)) {
        place.protected_link = true;
        return EACCES;
      }
      char target[PATH_MAX];
      ssize_t size = ::readlinkat(place.dir.get(), part.c_str(), target, sizeof target);
      if (size < 0) return errno;
      if (size == 0 || static_cast<size_t>(size) == sizeof target) return ENOENT;
      std::string text(target, static_cast<size_t>(size));
      std::deque<std::string> more = components(text);
      rest.insert(rest.begin(), more.begin(), more.end());
      if (last) place.through_link = true;
      if (text[0] == '/') place.dir = Fd(open_directory(AT_FDCWD, "/"));
      continue;
    }
    if (last) {
      place.leaf = part;
      return 0;
    }
    if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    place.dir = Fd(open_directory(place.dir.get(), part.c_str()));
  }
  // The name ends in a link to a directory such as "/".
  return EISDIR;
}

Place place_of_output(const std::string& name) {
  Place place;
  int err = find_place(name, place);
  if (err != 0 && place.protected_link)
    fail_errno(err, name,
               "cannot create the output: a symbolic link in a sticky directory is followed only "
               "when it belongs to you or to the directory's owner");
  if (err != 0) fail_errno(err, name, kCannotCreate);
  return place;
}

mode_t creation_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A name of 16 bytes for a temporary beside the output; it never depends on the output's
// name, so that every name the system accepts works.
std::string temporary_name() {
  static unsigned long counter = 0;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  unsigned long long bits = static_cast<unsigned long long>(now.tv_nsec) ^
                            (static_cast<unsigned long long>(::getpid()) << 20) ^
                            (++counter * 0x9E3779B97F4A7C15ULL);
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = ".vxtconv-";
  for (int i = 0; i < 7; ++i) {
    name += kLetters[bits % 62];
    bits /= 62;
  }
  return name;
}

bool can_link_anonymous_files() { return ::access("/proc/self/fd", X_OK) == 0; }

// A new file in the output's directory that is not yet the output: anonymous where the file
// system allows (then not even SIGKILL leaves it behind), else under a temporary name that
// an ending signal removes. Replaces the target when committed; otherwise it goes, and an
// earlier output stays as it was.
class ReplacingOutput : public OutputFile {
 public:
  ReplacingOutput(Place place, std::string name) : place_(std::move(place)), name_(std::move(name)) {}
  ~ReplacingOutput() override { drop(); }

  /// 0 or the errno of the creation.
  int create() {
    if (can_link_anonymous_files()) {
      fd_ = Fd(::openat(place_.dir.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
      if (fd_.get() >= 0) return 0;
    }
    EndingSignalsHeld held;
    return create_named(O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, -1);
  }
  int fd() const { return fd_.get(); }

  void write(const char* data, size_t size) override {
    write_all(fd_.get(), data, size, name_, kCannotWrite);
  }

  void commit() override {
    EndingSignalsHeld held;
    if (temp_.empty()) {
      if (int err = create_named(0, fd_.get()); err != 0) fail_errno(err, name_, kCannotReplace);
    }
    if (int err = fd_.close_checked(); err != 0) fail_errno(err, name_, kCannotWrite);
    if (::renameat(place_.dir.get(), temp_.c_str(), place_.dir.get(), place_.leaf.c_str()) != 0)
      fail_errno(errno, name_, kCannotReplace);
    keep_on_signal();
    temp_.clear();
  }

 private:
  // Makes a temporary name: a new file opened with `flags`, or a link to the anonymous file
  // `anonymous`. Call with the ending signals held. 0 or errno.
  int create_named(int flags, int anonymous) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = temporary_name();
      int result;
      if (anonymous < 0) {
        result = ::openat(place_.dir.get(), name.c_str(), flags, 0600);
        if (result >= 0) fd_ = Fd(result);
      } else {
        std::string proc_path = "/proc/self/fd/" + std::to_string(anonymous);
        result = ::linkat(AT_FDCWD, proc_path.c_str(), place_.dir.get(), name.c_str(),
                          AT_SYMLINK_FOLLOW);
        // Where /proc refuses, a process that may read any file can link the file itself.
        if (result < 0 && errno != EEXIST)
          result = ::linkat(anonymous, "", place_.dir.get(), name.c_str(), AT_EMPTY_PATH);
      }
      if (result >= 0) {
        temp_ = name;
        remove_on_signal(place_.dir.get(), temp_.c_str());
        return 0;
      }
      if (errno != EEXIST) return errno;
    }
    return EEXIST;
  }

  void drop() {
    fd_.reset();
    if (temp_.empty()) return;
    EndingSignalsHeld held;
    keep_on_signal();
    ::unlinkat(place_.dir.get(), temp_.c_str(), 0);
    temp_.clear();
  }

  Place place_;
  std::string name_;
  Fd fd_;
  std::string temp_;
};

// Fails before the target is touched when the copy cannot fit: over the file-size limit, or,
// where the file system can tell at once, over the free space.
void check_room(int fd, off_t size, const std::string& name) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(size) > limit.rlim_cur)
    fail_errno(EFBIG, name, kCannotWrite);
#ifdef FALLOC_FL_KEEP_SIZE
  if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 &&
      (errno == ENOSPC || errno == EDQUOT))
    fail_errno(errno, name, kCannotWrite);
#else
  (void)fd;
#endif
}

// Writes into the target itself, the way a shell redirection does, but only when committed:
// until then the bytes wait in an anonymous file in TMPDIR. For a target with other names, one
// reached through a symbolic link, and one that cannot be replaced with its owner kept.
class WriteThroughOutput : public OutputFile {
 public:
  WriteThroughOutput(Place place, const struct stat& target, std::string name)
      : place_(std::move(place)), target_(target), name_(std::move(name)),
        held_(anonymous_file(kCannotHold)), dir_(temp_directory()) {}

  void write(const char* data, size_t size) override {
    write_all(held_.get(), data, size, dir_, kCannotHold);
  }

  void commit() override {
    // A signal now would leave the target half written; it waits for the copy.
    EndingSignalsHeld held;
    Fd target(::openat(place_.dir.get(), place_.leaf.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    if (target.get() < 0) fail_errno(errno, name_, kCannotWrite);
    struct stat now;
    if (::fstat(target.get(), &now) != 0) fail_errno(errno, name_, kCannotWrite);
    if (now.st_dev != target_.st_dev || now.st_ino != target_.st_ino)
      throw Failure("Path/File access error")
          .because("another file took the output's name during the run; it was left as it is")
          .in_file(name_);
    off_t size = ::lseek(held_.get(), 0, SEEK_CUR);
    if (size < 0 || ::lseek(held_.get(), 0, SEEK_SET) != 0) fail_errno(errno, dir_, kCannotHold);
    check_room(target.get(), size, name_);
    std::vector<char> block(kCopyBlock);
    while (size_t n = read_some(held_.get(), block.data(), block.size(), dir_, kCannotHold))
      write_all(target.get(), block.data(), n, name_, kCannotWrite);
    if (::ftruncate(target.get(), size) != 0) fail_errno(errno, name_, kCannotWrite);
    if (int err = target.close_checked(); err != 0) fail_errno(err, name_, kCannotWrite);
  }

 private:
  Place place_;
  struct stat target_;
  std::string name_;
  Fd held_;
  std::string dir_;
};

// A target that exists and is not a regular file (a device, a FIFO) is written directly.
class DirectOutput : public OutputFile {
 public:
  DirectOutput(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  void write(const char* data, size_t size) override { write_all(fd_.get(), data, size, name_, kCannotWrite); }
  void commit() override {
    if (int err = fd_.close_checked(); err != 0) fail_errno(err, name_, kCannotWrite);
  }

 private:
  Fd fd_;
  std::string name_;
};

// A write beyond the file-size limit (ulimit -f) must fail with EFBIG, reported as "Disk full",
// instead of killing the process with SIGXFSZ and leaving a half-written output beside the target.
void report_file_size_limit_as_error() { ::signal(SIGXFSZ, SIG_IGN); }

std::unique_ptr<OutputFile> open_direct(const Place& place, const std::string& name) {
  int fd = ::openat(place.dir.get(), place.leaf.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) fail_errno(errno, name, kCannotWrite);
  return std::make_unique<DirectOutput>(fd, name);
}

std::unique_ptr<OutputFile> create_new(Place place, const std::string& name) {
  auto output = std::make_unique<ReplacingOutput>(std::move(place), name);
  if (int err = output->create(); err != 0) fail_errno(err, name, kCannotCreate);
  if (::fchmod(output->fd(), creation_mode()) != 0) fail_errno(errno, name, kCannotCreate);
  return output;
}

bool refused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// A replacement with the target's mode, owner and group; none when the directory refuses a
// new file or the owner cannot be kept (the target is then written through).
std::unique_ptr<OutputFile> try_replacing(const Place& place, const struct stat& target,
                                          const std::string& name) {
  Place beside{Fd(::fcntl(place.dir.get(), F_DUPFD_CLOEXEC, 0)), place.leaf};
  if (beside.dir.get() < 0) fail_errno(errno, name, kCannotCreate);
  auto output = std::make_unique<ReplacingOutput>(std::move(beside), name);
  int err = output->create();
  if (refused(err)) return nullptr;
  if (err != 0) fail_errno(err, name, kCannotCreate);
  struct stat made;
  if (::fstat(output->fd(), &made) != 0) fail_errno(errno, name, kCannotCreate);
  if ((made.st_uid != target.st_uid || made.st_gid != target.st_gid) &&
      ::fchown(output->fd(), target.st_uid, target.st_gid) != 0)
    return nullptr;
  // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
  if (::fchmod(output->fd(), target.st_mode & 07777) != 0) fail_errno(errno, name, kCannotCreate);
  return output;
}

}  // namespace

void write_all(int fd, const char* data, size_t size, const std::string& name, const char* what) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, name, what);
    }
    if (n == 0) fail_errno(ENOSPC, name, what);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void hold_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    int got = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
    if (got >= 0 && got != fd) {
      ::dup2(got, fd);
      ::close(got);
    }
  }
}

InputProbe PosixFileSystem::probe_input(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) {
    if (errno == ENOENT && errno_text(ENOENT, name) == "File not found") return InputProbe::missing;
    fail_errno(errno, name, "cannot open the input");
  }
  if (S_ISDIR(info.st_mode)) fail_errno(EISDIR, name, kCannotReadInput);
  if (::access(name.c_str(), R_OK) != 0) fail_errno(errno, name, kCannotReadInput);
  return S_ISREG(info.st_mode) && info.st_size == 0 ? InputProbe::empty : InputProbe::present;
}

void PosixFileSystem::check_output_name(const std::string& name, const std::string& input_name) {
  // A name that leads nowhere is reported when the output is created, as the system did.
  Place place;
  struct stat output;
  if (find_place(name, place) != 0 ||
      ::fstatat(place.dir.get(), place.leaf.c_str(), &output, 0) != 0)
    return;
  if (S_ISDIR(output.st_mode))
    throw Failure("Path/File access error").because("this output is a directory").in_file(name);
  struct stat input;
  if (::stat(input_name.c_str(), &input) == 0 && input.st_dev == output.st_dev &&
      input.st_ino == output.st_ino)
    throw Failure("Path/File access error")
        .because("this output is the input file " + input_name)
        .in_file(name);
}

std::unique_ptr<ByteSource> PosixFileSystem::open_input(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_errno(errno, name, "cannot open the input");
  return std::make_unique<FdSource>(fd, name);
}

std::unique_ptr<WorkFile> PosixFileSystem::create_work_file() {
  report_file_size_limit_as_error();
  return std::make_unique<PosixWorkFile>();
}

std::unique_ptr<OutputFile> PosixFileSystem::create_output(const std::string& name) {
  report_file_size_limit_as_error();
  Place place = place_of_output(name);
  struct stat target;
  if (::fstatat(place.dir.get(), place.leaf.c_str(), &target, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) fail_errno(errno, name, kCannotCreate);
    return create_new(std::move(place), name);
  }
  if (S_ISDIR(target.st_mode)) fail_errno(EISDIR, name, kCannotCreate);
  if (!S_ISREG(target.st_mode)) return open_direct(place, name);
  if (::faccessat(place.dir.get(), place.leaf.c_str(), W_OK, AT_EACCESS) != 0)
    fail_errno(errno, name, "cannot write to the existing output");
  if (target.st_nlink == 1 && !place.through_link) {
    if (auto output = try_replacing(place, target, name)) return output;
  }
  return std::make_unique<WriteThroughOutput>(std::move(place), target, name);
}

}  // namespace vxt
