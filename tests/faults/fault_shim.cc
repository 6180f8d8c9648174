// Preloaded into the converter by the fault tests, to make faults and moments that a real
// machine gives only by chance. Each is asked for by an environment variable:
//
//   VXT_VANISH_PATH=NAME     the file NAME is removed just before the program opens it, as if
//                            another process had deleted it after the converter looked at it
//   VXT_NO_TMPFILE=1         opening an anonymous file (O_TMPFILE) fails as on a file system
//                            that has none
//   VXT_STOP_READING=NAME:N  the process stops itself (SIGSTOP) before its Nth read (read or
//                            pread) from the file it opened as NAME
//   VXT_STOP_WRITING=NAME:N  the same before its Nth write (write or pwrite); NAME "temporary"
//                            stands for the output's own new file (anonymous, or named
//                            ".vxtconv-...")
//   VXT_FAIL_WRITING=NAME:N  the Nth write to NAME fails with EIO, as a failing disk does
//   VXT_STOP_OPENING=NAME:N  the process stops before its Nth open of NAME
//   VXT_STOP_LINKING=1       the process stops before it first gives a file a name (linkat)
//
// The stops let a test send a real signal at a known moment of a run.

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);
using ReadFunction = ssize_t (*)(int, void*, size_t);
using WriteFunction = ssize_t (*)(int, const void*, size_t);
using PwriteFunction = ssize_t (*)(int, const void*, size_t, off_t);
using PreadFunction = ssize_t (*)(int, void*, size_t, off_t);
using LinkAtFunction = int (*)(int, const char*, int, const char*, int);
using CloseFunction = int (*)(int);

// One watched file: which name, at which call to stop, and what was seen so far.
struct Watch {
  const char* variable;
  char name[256] = {};
  long stop_at = 0;
  int fd = -1;
  long calls = 0;
  bool parsed = false;
};

Watch reading{"VXT_STOP_READING"};
Watch writing{"VXT_STOP_WRITING"};
Watch failing{"VXT_FAIL_WRITING"};
Watch opening{"VXT_STOP_OPENING"};

void parse(Watch& watch) {
  if (watch.parsed) return;
  watch.parsed = true;
  const char* value = std::getenv(watch.variable);
  const char* colon = value != nullptr ? std::strrchr(value, ':') : nullptr;
  if (colon == nullptr || static_cast<size_t>(colon - value) >= sizeof watch.name) return;
  std::memcpy(watch.name, value, static_cast<size_t>(colon - value));
  watch.stop_at = std::atol(colon + 1);
}

bool is_temporary(const char* path, int flags) {
  const char* base = std::strrchr(path, '/');
  base = base != nullptr ? base + 1 : path;
  return std::strncmp(base, ".vxtconv-", 9) == 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

// Notes the descriptor of a watched file; an anonymous file in TMPDIR (opened by path) is the
// work file, the output's is opened beside it with openat.
void note_open(int fd, const char* path, int flags, bool at) {
  if (fd < 0 || path == nullptr) return;
  for (Watch* watch : {&reading, &writing, &failing}) {
    parse(*watch);
    if (watch->stop_at == 0) continue;
    bool temporary = std::strcmp(watch->name, "temporary") == 0;
    if (temporary ? at && is_temporary(path, flags) : std::strcmp(path, watch->name) == 0)
      watch->fd = fd;
  }
}

void count_call(Watch& watch, int fd) {
  parse(watch);
  if (watch.fd >= 0 && fd == watch.fd && ++watch.calls == watch.stop_at) ::raise(SIGSTOP);
}

// True when this write is the one that is to fail.
bool fails_now(int fd) {
  parse(failing);
  return failing.fd >= 0 && fd == failing.fd && ++failing.calls == failing.stop_at;
}

void stop_if_opening(const char* path) {
  parse(opening);
  if (path != nullptr && opening.stop_at > 0 && std::strcmp(path, opening.name) == 0 &&
      ++opening.calls == opening.stop_at)
    ::raise(SIGSTOP);
}

void vanish_if_named(const char* path) {
  const char* victim = std::getenv("VXT_VANISH_PATH");
  if (victim != nullptr && path != nullptr && std::strcmp(path, victim) == 0) ::unlink(path);
}

bool refuse_tmpfile(int flags) {
  return (flags & O_TMPFILE) == O_TMPFILE && std::getenv("VXT_NO_TMPFILE") != nullptr;
}

mode_t mode_argument(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

int opened(const char* path, int flags, mode_t mode, const char* symbol) {
  static auto real_open = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
  static auto real_open64 = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open64"));
  vanish_if_named(path);
  stop_if_opening(path);
  if (refuse_tmpfile(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  int fd = (std::strcmp(symbol, "open") == 0 ? real_open : real_open64)(path, flags, mode);
  note_open(fd, path, flags, false);
  return fd;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return opened(path, flags, mode, "open");
}

int open64(const char* path, int flags, ...) {
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  return opened(path, flags, mode, "open64");
}

int openat(int dir, const char* path, int flags, ...) {
  static auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, "openat"));
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  vanish_if_named(path);
  stop_if_opening(path);
  if (refuse_tmpfile(flags)) {
    errno = EOPNOTSUPP;
    return -1;
  }
  int fd = real(dir, path, flags, mode);
  note_open(fd, path, flags, true);
  return fd;
}

// A descriptor closed is no longer the watched file's, whatever file takes its number next.
int close(int fd) {
  static auto real = reinterpret_cast<CloseFunction>(dlsym(RTLD_NEXT, "close"));
  for (Watch* watch : {&reading, &writing, &failing})
    if (watch->fd == fd) watch->fd = -1;
  return real(fd);
}

ssize_t read(int fd, void* data, size_t size) {
  static auto real = reinterpret_cast<ReadFunction>(dlsym(RTLD_NEXT, "read"));
  count_call(reading, fd);
  return real(fd, data, size);
}

ssize_t pread(int fd, void* data, size_t size, off_t offset) {
  static auto real = reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, "pread"));
  count_call(reading, fd);
  return real(fd, data, size, offset);
}

ssize_t pread64(int fd, void* data, size_t size, off_t offset) {
  static auto real = reinterpret_cast<PreadFunction>(dlsym(RTLD_NEXT, "pread64"));
  count_call(reading, fd);
  return real(fd, data, size, offset);
}

ssize_t write(int fd, const void* data, size_t size) {
  static auto real = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
  count_call(writing, fd);
  if (fails_now(fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
  static auto real = reinterpret_cast<PwriteFunction>(dlsym(RTLD_NEXT, "pwrite"));
  count_call(writing, fd);
  if (fails_now(fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t offset) {
  static auto real = reinterpret_cast<PwriteFunction>(dlsym(RTLD_NEXT, "pwrite64"));
  count_call(writing, fd);
  if (fails_now(fd)) {
    errno = EIO;
    return -1;
  }
  return real(fd, data, size, offset);
}

int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  static auto real = reinterpret_cast<LinkAtFunction>(dlsym(RTLD_NEXT, "linkat"));
  static bool stopped = false;
  if (!stopped && std::getenv("VXT_STOP_LINKING") != nullptr) {
    stopped = true;
    ::raise(SIGSTOP);
  }
  return real(from_dir, from, to_dir, to, flags);
}

}  // extern "C"
