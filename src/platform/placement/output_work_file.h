#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/placement/file_system.h"
#include "platform/placement/work_file.h"
#include "platform/system/descriptors.h"
#include "platform/system/file_operations.h"

namespace vxt {

/// The work file as a new anonymous file in the output's directory, its work lines after a gap
/// left for the picture's head, so that it can become the output without a second copy of them.
/// While the file holds few lines, a gap asked for again of another size takes their copy into
/// a new such file after that gap.
/// Where a write fails, the lines written so far move to a work file in TMPDIR and the writes go
/// on there, as they would have gone from the start: the run then fails, or not, as a run with
/// that work file does, and this file is a work file only.
class OutputWorkFile : public WorkFile, public ByteSource {
 public:
  /// None where the directory `dir` makes no anonymous file that can later be named; `name` is
  /// the output as the user named it, for messages.
  static std::unique_ptr<OutputWorkFile> create(FileOperations& ops, int dir,
                                                const std::string& name);
  OutputWorkFile(FileOperations& ops, Fd dir, Fd fd, std::string name)
      : ops_(ops), dir_(std::move(dir)), fd_(std::move(fd)), name_(std::move(name)) {}

  void leave_gap(uint64_t size) override;
  void write(const char* data, size_t size) override;
  ByteSource& reopen_for_reading() override;
  size_t read(char* data, size_t size) override;

  /// The file, as a descriptor of its own, with `head` in the gap and the descriptor's offset
  /// after the work lines, for an output to go on writing; none where the head is not as long
  /// as the gap, the lines have moved to TMPDIR, or a step fails. Then the file can still be
  /// read back as a work file.
  Fd take(std::string_view head);

 private:
  void move_to_temp_directory();
  void move_gap(uint64_t size);

  FileOperations& ops_;
  Fd dir_;
  Fd fd_;
  std::string name_;
  uint64_t gap_ = 0;
  uint64_t written_ = 0;
  uint64_t read_ = 0;
  RoomAhead room_;
  std::unique_ptr<WorkFile> moved_;
};

}  // namespace vxt
