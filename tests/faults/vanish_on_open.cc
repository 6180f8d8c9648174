// Preloaded into the converter by the fault tests: when the program opens the file named by
// VXT_VANISH_PATH, the file is removed just before the open, as if another process had deleted
// it between the moment the converter looked at it and the moment it opened it.

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

using OpenFunction = int (*)(const char*, int, ...);
using OpenAtFunction = int (*)(int, const char*, int, ...);

void vanish_if_named(const char* path) {
  const char* victim = std::getenv("VXT_VANISH_PATH");
  if (victim != nullptr && path != nullptr && std::strcmp(path, victim) == 0) ::unlink(path);
}

mode_t mode_argument(int flags, va_list args) {
  return (flags & (O_CREAT | O_TMPFILE)) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  static auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  vanish_if_named(path);
  return real(path, flags, mode);
}

int open64(const char* path, int flags, ...) {
  static auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open64"));
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  vanish_if_named(path);
  return real(path, flags, mode);
}

int openat(int dir, const char* path, int flags, ...) {
  static auto real = reinterpret_cast<OpenAtFunction>(dlsym(RTLD_NEXT, "openat"));
  va_list args;
  va_start(args, flags);
  mode_t mode = mode_argument(flags, args);
  va_end(args);
  vanish_if_named(path);
  return real(dir, path, flags, mode);
}

}  // extern "C"
