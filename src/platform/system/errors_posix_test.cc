#include "platform/system/errors_posix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "base/failure.h"

namespace vxt {
namespace {

// What a function writes straight to descriptor 2, caught in a temporary file.
template <typename Write>
std::string standard_error_of(Write write) {
  std::FILE* capture = std::tmpfile();
  if (capture == nullptr) return "(no temporary file)";
  int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(capture), STDERR_FILENO);
  write();
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string text;
  std::rewind(capture);
  for (int c; (c = std::fgetc(capture)) != EOF;) text += static_cast<char>(c);
  std::fclose(capture);
  return text;
}

// The failure line of the general failure path, for when nothing else finds memory: a line
// end, the text, " in module VXTCONVM at address " and a location, a line end; every byte of
// it and nothing after it.
TEST(OutOfMemoryDirectly, WritesTheWholeFailureLineAndNothingMore) {
  EXPECT_EQ(standard_error_of(report_out_of_memory_directly),
            "\nOut of memory in module VXTCONVM at address 0000:0000\n");
}

// A system error ends the run with the failure text that it stands for, and a line of our own
// at the file as the user named it: what could not be done, the directory that is missing where
// a name leads into one, and the system's own text. A missing file is told from a missing
// directory by the directory part of the path.
TEST(FailErrno, GivesTheFailureTextOfTheErrorAndSaysWhatIsMissing) {
  std::string here = ::testing::TempDir();
  if (here.back() == '/') here.pop_back();
  struct Case {
    int err;
    std::string path;
    const char* text;
    std::string cause;
  } cases[] = {
      {ENOENT, here + "/none.vxt", "File not found", "cannot open (No such file or directory)"},
      {ENOENT, "none.vxt", "File not found", "cannot open (No such file or directory)"},
      {ENOENT, "/none.vxt", "File not found", "cannot open (No such file or directory)"},
      {ENOENT, here + "/none/in.vxt", "Path not found",
       "cannot open: the directory " + here + "/none does not exist (No such file or directory)"},
      {ENOTDIR, here + "/in.vxt", "Path not found", "cannot open (Not a directory)"},
      {EACCES, "in.vxt", "Permission denied", "cannot open (Permission denied)"},
      {EPERM, "in.vxt", "Permission denied", "cannot open (Operation not permitted)"},
      {EROFS, "in.vxt", "Permission denied", "cannot open (Read-only file system)"},
      {ENOSPC, "in.vxt", "Disk full", "cannot open (No space left on device)"},
      {EDQUOT, "in.vxt", "Disk full", "cannot open (Disk quota exceeded)"},
      {EFBIG, "in.vxt", "Disk full", "cannot open (File too large)"},
      {EMFILE, "in.vxt", "Too many files", "cannot open (Too many open files)"},
      {ENFILE, "in.vxt", "Too many files", "cannot open (Too many open files in system)"},
      {ENOMEM, "in.vxt", "Out of memory", "cannot open (Cannot allocate memory)"},
      {EIO, "in.vxt", "Device I/O error", "cannot open (Input/output error)"},
      {ENAMETOOLONG, "in.vxt", "Bad file name", "cannot open (File name too long)"},
      {EINVAL, "in.vxt", "Bad file name", "cannot open (Invalid argument)"},
      {EBUSY, "in.vxt", "Path/File access error", "cannot open (Device or resource busy)"},
  };
  for (const Case& c : cases) {
    try {
      fail_errno(c.err, c.path, "named.vxt", "cannot open");
      ADD_FAILURE() << "no failure for " << c.path;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), c.text) << c.err << " " << c.path;
      EXPECT_EQ(failure.cause(), c.cause) << c.err << " " << c.path;
      EXPECT_EQ(failure.file(), "named.vxt");
    }
  }
}

// The directory part of a path, "." where there is none.
TEST(DirectoryOf, TakesThePathUpToItsLastSlash) {
  struct Case {
    const char* path;
    const char* dir;
  } cases[] = {
      {"in.vxt", "."}, {"/in.vxt", "/"}, {"a/in.vxt", "a"}, {"/a/b/in.vxt", "/a/b"}, {"a/", "a"},
  };
  for (Case c : cases) EXPECT_EQ(directory_of(c.path), c.dir) << c.path;
}

}  // namespace
}  // namespace vxt
