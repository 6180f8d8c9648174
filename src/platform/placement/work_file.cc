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

// Room is taken ahead once the file holds kReserveFrom bytes: as much again as it holds, at
// most kReserveMost at a time. A small file takes none, so a small run costs no more.
constexpr uint64_t kReserveFrom = uint64_t{1} << 20;
constexpr uint64_t kReserveMost = uint64_t{64} << 20;

class AnonymousWorkFile : public WorkFile, public ByteSource {
 public:
  explicit AnonymousWorkFile(FileOperations& ops)
      : ops_(ops), fd_(anonymous_file(ops, kCannotCreateWork)), dir_(temp_directory()) {}
  void write(const char* data, size_t size) override {
    if (written_ + size > reserved_ && written_ >= kReserveFrom) reserve_ahead(size);
    write_all(ops_, fd_.get(), data, size, dir_, "cannot write the work file");
    written_ += size;
  }
  ByteSource& reopen_for_reading() override {
    release_room_past_end();
    if (ops_.seek(fd_.get(), 0, SEEK_SET) != 0)
      fail_errno(errno, dir_, "cannot read the work file");
    return *this;
  }
  size_t read(char* data, size_t size) override {
    return read_some(ops_, fd_.get(), data, size, dir_, "cannot read the work file");
  }

 private:
  // Gain: 4 to 5 % less time converting a 100 MB mixed drawing (25 and 30 pairs side by side,
  // medians of time and of processor time), none to be seen for 200,000 L records, than
  // leaving the blocks to be found as the bytes come (ext4): writes into room taken ahead
  // reserve nothing block by block. Where the call fails (no room, or a file system without
  // it), no more is asked for, and the writes find their room or fail as they would have.
  void reserve_ahead(size_t size) {
    if (!reserving_) return;
    uint64_t start = std::max(reserved_, written_);
    uint64_t end = written_ + size + std::min(written_, kReserveMost);
    // Set before the call: a failed one may still have taken part of the room.
    reserved_ = end;
    if (ops_.allocate(fd_.get(), static_cast<off_t>(start), static_cast<off_t>(end - start)) != 0)
      reserving_ = false;
  }
  // Pass 2 needs the room for the output: what was taken past the last byte goes back, as a
  // file cut to its own length gives it (ext4, xfs, tmpfs).
  void release_room_past_end() {
    if (reserved_ <= written_) return;
    static_cast<void>(ops_.truncate(fd_.get(), static_cast<off_t>(written_)));
    reserved_ = written_;
  }

  FileOperations& ops_;
  Fd fd_;
  std::string dir_;
  uint64_t written_ = 0;
  uint64_t reserved_ = 0;
  bool reserving_ = true;
};

}  // namespace

std::unique_ptr<WorkFile> create_anonymous_work_file(FileOperations& ops) {
  return std::make_unique<AnonymousWorkFile>(ops);
}

}  // namespace vxt
