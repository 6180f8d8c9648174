#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/byte_sink.h"

namespace vxt {

/// What the probe of an input name found.
enum class InputProbe { missing, empty, present };

/// An output being written; it replaces the target only when committed.
class OutputFile : public ByteSink {
 public:
  /// Makes the written bytes the file's content (flush, close, put into place).
  virtual void commit() = 0;
  /// Says that exactly `size` bytes will be written. Where the file system can, their room is
  /// taken at once; nothing fails here (a write that finds no room does).
  virtual void reserve(uint64_t size) { static_cast<void>(size); }
};

/// Which file an opened input is, so that the output is never written into it; all zero where
/// the file system cannot tell.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
};

/// An input opened for reading, and which file it is.
struct OpenedInput {
  std::unique_ptr<ByteSource> source;
  FileIdentity identity;
};

/// What the set-up check found for an output name, for create_output to put the output there.
/// A file system hands out its own kind, which keeps what it found.
struct OutputPlan {
  virtual ~OutputPlan() = default;
  /// The output as the user named it.
  std::string name;
  /// The input as the user named it ("-" for standard input).
  std::string input_name;
};

/// The private work file of one run: written in pass 1, read back in pass 2, never left behind.
class WorkFile : public ByteSink {
 public:
  /// Ends writing and returns the file's content from its start.
  virtual ByteSource& reopen_for_reading() = 0;
  /// Where the work file may become the output (create_work_file_for): leaves `size` bytes
  /// before the first work line for the picture's head. Call before the first write, and again
  /// where the head's length is likely to have changed; other work files take no notice.
  virtual void leave_gap(uint64_t size) { static_cast<void>(size); }
};

/// The work lines of a work file from create_work_file_for, and the head meant to stand before
/// them in the output.
struct WrittenBody {
  WorkFile& work;
  std::string_view head;
  /// Set by create_output_after when the output is the work file itself, holding the head and
  /// the work lines: the writes then go on after them.
  bool taken = false;
};

/// The file operations of a run; every failure ends the run with the system's text.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  /// Looks at an input name without opening it for writing; never creates or deletes anything.
  virtual InputProbe probe_input(const std::string& name) = 0;
  /// Refuses an output name that names an existing directory or the input file itself; the
  /// plan for create_output.
  virtual std::unique_ptr<OutputPlan> check_output_name(const std::string& name,
                                                        const std::string& input_name) = 0;
  /// Opens an input file for reading.
  virtual OpenedInput open_input(const std::string& name) = 0;
  /// Opens standard input for reading, as an input file.
  virtual OpenedInput open_standard_input() = 0;
  /// Whether `name` names an existing directory, through symbolic links.
  virtual bool is_directory(const std::string& name) = 0;
  /// Whether standard output is the file `input` (`vxtconv fig 1<>fig.vxt`); false where the
  /// file system cannot tell.
  virtual bool is_standard_output(const FileIdentity& input) = 0;
  /// Whether `name` names an existing device or FIFO, through symbolic links; opens nothing.
  virtual bool is_device_or_fifo(const std::string& name) = 0;
  /// Whether `name` stands, through symbolic links, for an open descriptor of the process
  /// (`/dev/stdout`, `/proc/self/fd/3`), which the output is then written to; opens nothing.
  virtual bool is_open_descriptor(const std::string& name) {
    static_cast<void>(name);
    return false;
  }
  /// At most `size` bytes from the start of `name` when it names a regular file that may be
  /// read, else none; waits for nothing and changes nothing.
  virtual std::string regular_file_start(const std::string& name, size_t size) = 0;
  /// Creates a fresh, private work file.
  virtual std::unique_ptr<WorkFile> create_work_file() = 0;
  /// Starts writing the output that `plan` names, never into the file `input`; nothing
  /// replaces an existing file before commit().
  virtual std::unique_ptr<OutputFile> create_output(std::unique_ptr<OutputPlan> plan,
                                                    const FileIdentity& input) = 0;
  /// A work file that may later become the output that `plan` names, so that the work lines
  /// are written once: a new file beside that output where the file system can make one, else
  /// create_work_file(). Fails only as create_work_file does.
  virtual std::unique_ptr<WorkFile> create_work_file_for(const OutputPlan& plan) {
    static_cast<void>(plan);
    return create_work_file();
  }
  /// create_output, with the same checks and failures, taking `body.work` as the output's file
  /// where the output is a new file of ours and the head fills the gap before the work lines
  /// exactly (then `body.taken`); else the work file is only read, as create_output's caller
  /// reads it.
  virtual std::unique_ptr<OutputFile> create_output_after(std::unique_ptr<OutputPlan> plan,
                                                          const FileIdentity& input,
                                                          WrittenBody& body) {
    static_cast<void>(body);
    return create_output(std::move(plan), input);
  }
};

}  // namespace vxt
