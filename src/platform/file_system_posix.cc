#include "platform/file_system_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "base/failure.h"
#include "platform/errors_posix.h"

namespace vxt {
namespace {

// Owns a file descriptor; closes it without a check (used where the data do not matter).
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  /// Closes with a check, so that a late write error (NFS, quota) is not lost.
  void close_checked(const std::string& path) {
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) fail_errno(errno, path);
  }

 private:
  int fd_;
};

size_t read_some(int fd, char* data, size_t size, const std::string& path) {
  for (;;) {
    ssize_t n = ::read(fd, data, size);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) fail_errno(errno, path);
  }
}

class FdSource : public ByteSource {
 public:
  FdSource(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  size_t read(char* data, size_t size) override { return read_some(fd_.get(), data, size, path_); }

 private:
  Fd fd_;
  std::string path_;
};

class PosixWorkFile : public WorkFile, public ByteSource {
 public:
  PosixWorkFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  void write(const char* data, size_t size) override { write_all(fd_.get(), data, size, path_); }
  ByteSource& reopen_for_reading() override {
    if (::lseek(fd_.get(), 0, SEEK_SET) != 0) fail_errno(errno, path_);
    return *this;
  }
  size_t read(char* data, size_t size) override { return read_some(fd_.get(), data, size, path_); }

 private:
  Fd fd_;
  std::string path_;
};

// Writes to a temporary file beside the target; commit() renames it over the target, and
// without a commit the temporary is removed, so an earlier output survives a failed run.
class ReplacingOutput : public OutputFile {
 public:
  ReplacingOutput(int fd, std::string temp, std::string target)
      : fd_(fd), temp_(std::move(temp)), target_(std::move(target)) {}
  ~ReplacingOutput() override {
    if (!committed_) {
      fd_.reset();
      ::unlink(temp_.c_str());
    }
  }
  void write(const char* data, size_t size) override { write_all(fd_.get(), data, size, target_); }
  void commit() override {
    fd_.close_checked(target_);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail_errno(errno, target_);
    committed_ = true;
  }

 private:
  Fd fd_;
  std::string temp_;
  std::string target_;
  bool committed_ = false;
};

// A target that exists and is not a regular file (a device, a FIFO) is written directly.
class DirectOutput : public OutputFile {
 public:
  DirectOutput(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  void write(const char* data, size_t size) override { write_all(fd_.get(), data, size, path_); }
  void commit() override { fd_.close_checked(path_); }

 private:
  Fd fd_;
  std::string path_;
};

// A write beyond the file-size limit (ulimit -f) must fail with EFBIG, reported as "Disk full",
// instead of killing the process with SIGXFSZ and leaving a half-written output beside the target.
void report_file_size_limit_as_error() { ::signal(SIGXFSZ, SIG_IGN); }

mode_t creation_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string temp_directory() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

std::string file_part(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows a symbolic link, so that the file it names is replaced rather than the link.
std::string resolved_target(const std::string& name) {
  struct stat info;
  if (::lstat(name.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return name;
  char resolved[PATH_MAX];
  return ::realpath(name.c_str(), resolved) != nullptr ? std::string(resolved) : name;
}

std::unique_ptr<OutputFile> open_direct(const std::string& name) {
  int fd = ::open(name.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) fail_errno(errno, name);
  return std::make_unique<DirectOutput>(fd, name);
}

}  // namespace

void write_all(int fd, const char* data, size_t size, const std::string& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno, path);
    }
    if (n == 0) fail_errno(ENOSPC, path);
    data += n;
    size -= static_cast<size_t>(n);
  }
}

InputProbe PosixFileSystem::probe_input(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) != 0) {
    if (errno == ENOENT && errno_text(ENOENT, name) == "File not found") return InputProbe::missing;
    fail_errno(errno, name);
  }
  if (S_ISDIR(info.st_mode)) fail_errno(EISDIR, name);
  if (::access(name.c_str(), R_OK) != 0) fail_errno(errno, name);
  return S_ISREG(info.st_mode) && info.st_size == 0 ? InputProbe::empty : InputProbe::present;
}

void PosixFileSystem::check_output_name(const std::string& name) {
  struct stat info;
  if (::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) fail_errno(EISDIR, name);
}

std::unique_ptr<ByteSource> PosixFileSystem::open_input(const std::string& name) {
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail_errno(errno, name);
  return std::make_unique<FdSource>(fd, name);
}

std::unique_ptr<WorkFile> PosixFileSystem::create_work_file() {
  report_file_size_limit_as_error();
  std::string pattern = temp_directory() + "/vxtconv-work-XXXXXX";
  std::vector<char> path(pattern.begin(), pattern.end());
  path.push_back('\0');
  int fd = ::mkstemp(path.data());
  if (fd < 0) fail_errno(errno, pattern);
  // Nobody else can reach the file, and no failure or signal can leave it behind.
  ::unlink(path.data());
  return std::make_unique<PosixWorkFile>(fd, pattern);
}

std::unique_ptr<OutputFile> PosixFileSystem::create_output(const std::string& name) {
  report_file_size_limit_as_error();
  std::string target = resolved_target(name);
  struct stat info;
  bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return open_direct(target);
  if (exists && ::access(target.c_str(), W_OK) != 0) fail_errno(errno, target);
  std::string dir = directory_of(target);
  std::string pattern = (target.find('/') == std::string::npos ? "" : dir + "/") + "." +
                        file_part(target) + ".vxtconv-XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = ::mkstemp(temp.data());
  if (fd < 0) fail_errno(errno, target);
  auto output = std::make_unique<ReplacingOutput>(fd, std::string(temp.data()), target);
  if (::fchmod(fd, exists ? (info.st_mode & 07777) : creation_mode()) != 0) fail_errno(errno, target);
  return output;
}

}  // namespace vxt
