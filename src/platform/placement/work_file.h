#pragma once

#include <cstdint>
#include <memory>

#include "platform/placement/file_system.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// The run's work file: an anonymous file in TMPDIR that no failure can leave behind.
std::unique_ptr<WorkFile> create_anonymous_work_file(FileOperations& ops);

/// The room of a growing file taken ahead of its writes once it holds a MiB: as much again as
/// it holds, at most 64 MiB at a time. A small file takes none, so a small run costs no more.
class RoomAhead {
 public:
  /// Before `size` bytes are written at `end`, the file's end.
  void before_write(FileOperations& ops, int fd, uint64_t end, size_t size) {
    if (end + size > reserved_ && end >= kReserveFrom) take(ops, fd, end, size);
  }
  /// Gives back what was taken past `end`, the file's last byte, as a file cut to its own
  /// length does (ext4, xfs, tmpfs).
  void give_back(FileOperations& ops, int fd, uint64_t end);

 private:
  static constexpr uint64_t kReserveFrom = uint64_t{1} << 20;
  static constexpr uint64_t kReserveMost = uint64_t{64} << 20;
  void take(FileOperations& ops, int fd, uint64_t end, size_t size);

  uint64_t reserved_ = 0;
  bool reserving_ = true;
};

}  // namespace vxt
