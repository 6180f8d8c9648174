/*
 * Turns errno values into thrown failures and writes urgent notices straight to standard error. An
 * errno is first sorted into a SystemFailure, whose fixed text heads the Failure; what was being
 * done and the system's own wording follow as its cause. The errno travels as an argument, because
 * the stat calls made here can overwrite the global one.
 */
#include "platform/system/errors_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/failure.h"

namespace vxt {
namespace {

constexpr char kAccessError[] = "Path/File access error";

// Follows links, so a link to a directory counts; a stat that fails for whatever reason counts as
// no directory.
bool directory_exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

// Works on the text alone: "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", where
// cutting at the slash would leave an empty path.
std::string directory_of(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

SystemFailure classify_errno(int err, const std::string& path) {
  switch (err) {
    // ENOENT does not tell whether the file or its directory is missing, so the directory is
    // looked up now, after the failed call.
    case ENOENT:
      return directory_exists(directory_of(path)) ? SystemFailure::file_not_found
                                                  : SystemFailure::path_not_found;
    case ENOTDIR: return SystemFailure::path_not_found;
    case EACCES:
    case EPERM:
    case EROFS: return SystemFailure::permission_denied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return SystemFailure::disk_full;
    case EMFILE:
    case ENFILE: return SystemFailure::too_many_files;
    case ENOMEM: return SystemFailure::out_of_memory;
    case EIO: return SystemFailure::device_io_error;
    case ENAMETOOLONG:
    case EINVAL: return SystemFailure::bad_file_name;
    default: return SystemFailure::access_error;
  }
}

const char* failure_text(SystemFailure failure) {
  switch (failure) {
    case SystemFailure::file_not_found: return "File not found";
    case SystemFailure::path_not_found: return "Path not found";
    case SystemFailure::permission_denied: return "Permission denied";
    case SystemFailure::access_error: return kAccessError;
    case SystemFailure::disk_full: return "Disk full";
    case SystemFailure::too_many_files: return "Too many files";
    case SystemFailure::out_of_memory: return "Out of memory";
    case SystemFailure::device_io_error: return "Device I/O error";
    case SystemFailure::bad_file_name: return "Bad file name";
  }
  // Reached by a value that has no case above.
  return kAccessError;
}

std::string errno_text(int err, const std::string& path) {
  return failure_text(classify_errno(err, path));
}

// The lookup uses `path`, while the failure is filed under `name`. ENOENT on "gone/x" without that
// directory gives `what` + ": the directory gone does not exist (No such file or directory)".
void fail_errno(int err, const std::string& path, const std::string& name, std::string_view what) {
  std::string cause(what);
  std::string dir = directory_of(path);
  if (err == ENOENT && dir != "." && !directory_exists(dir))
    cause += ": the directory " + dir + " does not exist";
  cause += " (" + std::string(std::strerror(err)) + ")";
  throw Failure(errno_text(err, path)).because(std::move(cause)).in_file(name);
}

void fail_access(std::string cause, const std::string& name) {
  throw Failure(kAccessError).because(std::move(cause)).in_file(name);
}

void fail_is_the_input(const std::string& name, const std::string& input_name) {
  fail_access("this output is the input file " + input_name, name);
}

void fail_errno(int err, const std::string& name, std::string_view what) {
  fail_errno(err, name, name, what);
}

// Made while the program starts, when memory is still to be had.
const std::string kOutOfMemoryLine = failure_message(failure_text(SystemFailure::out_of_memory), 0);

// Builds its line on the heap, so it does not suit a report of exhausted memory.
void tell_directly(const std::string& line) {
  std::string text = "vxtconv: " + line + "\n";
  // A notice that standard error refuses is lost; the run goes on.
  ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
  (void)ignored;
}

// Allocates nothing: it writes the line built at program start.
void report_out_of_memory_directly() {
  // Nothing is left to do when standard error refuses even this.
  ssize_t ignored = ::write(STDERR_FILENO, kOutOfMemoryLine.data(), kOutOfMemoryLine.size());
  (void)ignored;
}

}  // namespace vxt
