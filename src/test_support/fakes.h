#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/placement/file_system.h"
#include "platform/terminal/console.h"
#include "platform/terminal/terminal.h"

namespace vxt::test {

/// Collects written bytes in a string.
class StringSink : public ByteSink {
 public:
  void write(const char* data, size_t size) override { bytes.append(data, size); }
  std::string bytes;
};

/// Hands out a fixed string, in pieces of at most `chunk` bytes.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, size_t chunk = 1 << 16)
      : StringSource(std::move(bytes), std::vector<size_t>{chunk}) {}
  /// Reads of at most the sizes of `read_sizes` (none 0), taken in turn and then over again,
  /// as a pipe hands out what has come so far.
  StringSource(std::string bytes, std::vector<size_t> read_sizes)
      : bytes_(std::move(bytes)), read_sizes_(std::move(read_sizes)) {}
  size_t read(char* data, size_t size) override;
  bool rewind() override {
    pos_ = 0;
    return rewindable;
  }
  /// Whether rewind() works, as on a file; false makes the source a pipe.
  bool rewindable = true;

 private:
  std::string bytes_;
  std::vector<size_t> read_sizes_;
  size_t next_read_ = 0;
  size_t pos_ = 0;
};

/// The sizes of a pipe's reads, for StringSource: a few bytes, a few dozen, or up to more than
/// a reader asks for.
std::vector<size_t> random_read_sizes(std::mt19937& rng);

/// A console and its terminal: records what is shown and plays back a queue of keys.
class ScriptedConsole : public Console, public Terminal {
 public:
  void write(std::string_view text) override;
  void line_end() override { write("\n"); }
  bool is_terminal() const override { return messages_on_terminal; }
  void set_colour(int colour) override { shown += "<" + std::to_string(colour) + ">"; }
  ByteSink& screen_output() override { return screen; }
  bool input_and_output_are_terminals() override { return terminals; }
  void wait_for_key() override { ++keys_waited; }
  void begin_dialogue() override { dialogue_open = true; }
  void end_dialogue() override { dialogue_open = false; }
  CursorPosition cursor_position() override { return cursor; }
  void move_cursor(CursorPosition position) override { cursor = position; }
  void set_cursor(bool visible) override { cursor_visible = visible; }
  /// The next key of the queue; Enter once the queue is empty.
  std::string read_key() override;
  /// Queues each line's characters followed by Enter.
  void type_lines(const std::vector<std::string>& lines);

  /// Everything written, in order.
  std::string shown;
  StringSink screen;
  bool terminals = false;
  /// Whether the messages count as shown on a terminal.
  bool messages_on_terminal = false;
  int keys_waited = 0;
  CursorPosition cursor;
  bool cursor_visible = true;
  /// Between begin_dialogue and end_dialogue.
  bool dialogue_open = false;
  /// The screen as a person sees it: 80-column rows filled at the cursor by write().
  std::vector<std::string> display;
  /// Row `row` (from 1) of the display without trailing blanks.
  std::string display_row(int row) const;
  std::deque<std::string> keys;
};

/// An in-memory file system that records what is created, committed and removed, and can
/// fail with a chosen text on a named path.
class FakeFileSystem : public FileSystem {
 public:
  InputProbe probe_input(const std::string& name) override;
  std::unique_ptr<OutputPlan> check_output_name(const std::string& name,
                                                const std::string& input_name) override;
  OpenedInput open_input(const std::string& name) override;
  OpenedInput open_standard_input() override;
  bool is_directory(const std::string& name) override { return directories.count(name) != 0; }
  bool is_device_or_fifo(const std::string& name) override { return devices.count(name) != 0; }
  bool is_open_descriptor(const std::string& name) override { return descriptors.count(name) != 0; }
  bool is_standard_output(const FileIdentity&) override { return standard_output_is_input; }
  std::string regular_file_start(const std::string& name, size_t size) override;
  std::unique_ptr<WorkFile> create_work_file() override;
  std::unique_ptr<OutputFile> create_output(std::unique_ptr<OutputPlan> plan,
                                            const FileIdentity& input) override;

  std::map<std::string, std::string> files;
  /// Outputs and the size each said it would get (OutputFile::reserve).
  std::map<std::string, uint64_t> reserved;
  std::set<std::string> directories;
  /// Names of devices and FIFOs.
  std::set<std::string> devices;
  /// Names that stand for open descriptors of the process (a terminal's is a device too).
  std::set<std::string> descriptors;
  /// What standard input holds.
  std::string standard_input;
  /// Whether standard input can be read again, as a file can; false makes it a pipe.
  bool standard_input_rewindable = true;
  /// Whether standard output is the file that the input was opened as.
  bool standard_output_is_input = false;
  /// Path (or "work" for writing the work file, "create work" for making it) to the failure
  /// text that touching it gives.
  std::map<std::string, std::string> failures;
  std::vector<std::string> log;
  bool work_file_open = false;
  /// The sizes the input and the work file are read in (StringSource).
  std::vector<size_t> input_reads{7};
  std::vector<size_t> work_reads{1 << 16};
};

}  // namespace vxt::test
