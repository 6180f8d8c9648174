/*
 * Keeps bytes in an anonymous temporary file that is first written, then rewound and read back
 * through the same descriptor.
 */
#include "platform/work_file.h"

#include <unistd.h>

#include <cerrno>

#include "platform/errors_posix.h"
#include "platform/temporary_files.h"

namespace vxt {
namespace {

constexpr char kCannotCreateWork[] =
    "cannot create the work file in the directory for temporary files (TMPDIR)";

// One object is both writer and source, so the reference from reopen_for_reading is valid only
// while the work file lives. Both sides share one file offset: finish writing before reopening.
class AnonymousWorkFile : public WorkFile, public ByteSource {
 public:
  AnonymousWorkFile() : fd_(anonymous_file(kCannotCreateWork)), dir_(temp_directory()) {}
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
  Fd fd_;
  std::string dir_;
};

}  // namespace

std::unique_ptr<WorkFile> create_anonymous_work_file() {
  return std::make_unique<AnonymousWorkFile>();
}

}  // namespace vxt
