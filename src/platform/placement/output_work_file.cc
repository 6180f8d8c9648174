#include "platform/placement/output_work_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/std_compat.h"
#include "platform/placement/new_file_output.h"
#include "platform/system/errors_posix.h"
#include "platform/system/file_io.h"

namespace vxt {
namespace {

constexpr char kCannotReadWork[] = "cannot read the work file";
constexpr size_t kMoveBlock = size_t{1} << 17;
// The most lines whose copy a gap of another size takes: a head that grows or shrinks while
// they are few costs a copy of them, not of all.
constexpr uint64_t kMoveGapMost = uint64_t{4} << 20;

// Copies `size` bytes from `from` at `at` to `to` at `to_at`; 0 or errno.
int copy_range(FileOperations& ops, int from, uint64_t at, int to, uint64_t to_at, uint64_t size) {
  auto buffer = make_unique_for_overwrite<char[]>(kMoveBlock);
  for (uint64_t done = 0; done < size;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(kMoveBlock, size - done));
    ssize_t got = read_block_at(ops, from, buffer.get(), want, static_cast<off_t>(at + done));
    if (got <= 0) return got < 0 ? errno : EIO;
    if (int err = write_all_at(ops, to, buffer.get(), static_cast<size_t>(got),
                               static_cast<off_t>(to_at + done));
        err != 0)
      return err;
    done += static_cast<uint64_t>(got);
  }
  return 0;
}

}  // namespace

std::unique_ptr<OutputWorkFile> OutputWorkFile::create(FileOperations& ops, int dir,
                                                       const std::string& name) {
  Fd held(ops.duplicate(dir));
  if (held.get() < 0) return nullptr;
  Fd fd = anonymous_file_beside(ops, dir);
  if (fd.get() < 0) return nullptr;
  return std::make_unique<OutputWorkFile>(ops, std::move(held), std::move(fd), name);
}

void OutputWorkFile::leave_gap(uint64_t size) {
  if (moved_ || size == gap_) return;
  if (written_ == 0) {
    gap_ = size;
  } else if (written_ <= kMoveGapMost) {
    move_gap(size);
  }
}

// Into a new file, so that a step that fails leaves this one as it was, with its gap.
void OutputWorkFile::move_gap(uint64_t size) {
  Fd moved = anonymous_file_beside(ops_, dir_.get());
  if (moved.get() < 0 || copy_range(ops_, fd_.get(), gap_, moved.get(), size, written_) != 0)
    return;
  fd_ = std::move(moved);
  gap_ = size;
  room_ = RoomAhead();
}

void OutputWorkFile::write(const char* data, size_t size) {
  if (!moved_) {
    uint64_t end = gap_ + written_;
    room_.before_write(ops_, fd_.get(), end, size);
    if (write_all_at(ops_, fd_.get(), data, size, static_cast<off_t>(end)) == 0) {
      written_ += size;
      return;
    }
    move_to_temp_directory();
  }
  moved_->write(data, size);
}

// The lines of every write that succeeded; a write that failed part way is written again in
// full by the caller.
void OutputWorkFile::move_to_temp_directory() {
  moved_ = create_anonymous_work_file(ops_);
  auto buffer = make_unique_for_overwrite<char[]>(kMoveBlock);
  for (uint64_t done = 0; done < written_;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(kMoveBlock, written_ - done));
    ssize_t got =
        read_block_at(ops_, fd_.get(), buffer.get(), want, static_cast<off_t>(gap_ + done));
    if (got <= 0) fail_errno(got < 0 ? errno : EIO, name_, kCannotReadWork);
    moved_->write(buffer.get(), static_cast<size_t>(got));
    done += static_cast<uint64_t>(got);
  }
  fd_.reset();
}

ByteSource& OutputWorkFile::reopen_for_reading() {
  if (moved_) return moved_->reopen_for_reading();
  room_.give_back(ops_, fd_.get(), gap_ + written_);
  read_ = 0;
  return *this;
}

size_t OutputWorkFile::read(char* data, size_t size) {
  size = static_cast<size_t>(std::min<uint64_t>(size, written_ - read_));
  if (size == 0) return 0;
  ssize_t got = read_block_at(ops_, fd_.get(), data, size, static_cast<off_t>(gap_ + read_));
  if (got <= 0) fail_errno(got < 0 ? errno : EIO, name_, kCannotReadWork);
  read_ += static_cast<uint64_t>(got);
  return static_cast<size_t>(got);
}

Fd OutputWorkFile::take(std::string_view head) {
  if (moved_ || head.size() != gap_ || gap_ == 0) return Fd();
  uint64_t end = gap_ + written_;
  room_.give_back(ops_, fd_.get(), end);
  if (write_all_at(ops_, fd_.get(), head.data(), head.size(), 0) != 0) return Fd();
  if (ops_.seek(fd_.get(), static_cast<off_t>(end), SEEK_SET) != static_cast<off_t>(end))
    return Fd();
  return Fd(ops_.duplicate(fd_.get()));
}

}  // namespace vxt
