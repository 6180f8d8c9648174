#include "platform/placement/work_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/placement/temporary_files.h"
#include "platform/system/errors_posix.h"
#include "platform/system/file_io.h"

namespace vxt {
namespace {

constexpr char kCannotCreateWork[] =
    "cannot create the work file in the directory for temporary files (TMPDIR)";

class AnonymousWorkFile : public WorkFile, public ByteSource {
 public:
  explicit AnonymousWorkFile(FileOperations& ops)
      : ops_(ops), fd_(anonymous_file(ops, kCannotCreateWork)), dir_(temp_directory()) {}
  void write(const char* data, size_t size) override {
    room_.before_write(ops_, fd_.get(), written_, size);
    write_all(ops_, fd_.get(), data, size, dir_, "cannot write the work file");
    written_ += size;
  }
  ByteSource& reopen_for_reading() override {
    // Pass 2 needs the room for the output.
    room_.give_back(ops_, fd_.get(), written_);
    if (ops_.seek(fd_.get(), 0, SEEK_SET) != 0)
      fail_errno(errno, dir_, "cannot read the work file");
    return *this;
  }
  size_t read(char* data, size_t size) override {
    return read_some(ops_, fd_.get(), data, size, dir_, "cannot read the work file");
  }

 private:
  FileOperations& ops_;
  Fd fd_;
  std::string dir_;
  uint64_t written_ = 0;
  RoomAhead room_;
};

}  // namespace

// Gain: 4 to 5 % less time converting a 100 MB mixed drawing (25 and 30 pairs side by side,
// medians of time and of processor time), none to be seen for 200,000 L records, than
// leaving the blocks to be found as the bytes come (ext4): writes into room taken ahead
// reserve nothing block by block. Where the call fails (no room, or a file system without
// it), no more is asked for, and the writes find their room or fail as they would have.
void RoomAhead::take(FileOperations& ops, int fd, uint64_t end, size_t size) {
  if (!reserving_) return;
  uint64_t start = std::max(reserved_, end);
  uint64_t last = end + size + std::min(end, kReserveMost);
  // Set before the call: a failed one may still have taken part of the room.
  reserved_ = last;
  if (ops.allocate(fd, static_cast<off_t>(start), static_cast<off_t>(last - start)) != 0)
    reserving_ = false;
}

void RoomAhead::give_back(FileOperations& ops, int fd, uint64_t end) {
  if (reserved_ <= end) return;
  static_cast<void>(ops.truncate(fd, static_cast<off_t>(end)));
  reserved_ = end;
}

std::unique_ptr<WorkFile> create_anonymous_work_file(FileOperations& ops) {
  return std::make_unique<AnonymousWorkFile>(ops);
}

}  // namespace vxt
