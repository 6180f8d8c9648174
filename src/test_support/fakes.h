#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/converter_state.h"
#include "platform/console.h"
#include "platform/file_system.h"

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
      : bytes_(std::move(bytes)), chunk_(chunk) {}
  size_t read(char* data, size_t size) override;

 private:
  std::string bytes_;
  size_t chunk_;
  size_t pos_ = 0;
};

/// A console that records what is shown and plays back a queue of keys and answer lines.
class ScriptedConsole : public Console {
 public:
  void write(std::string_view text) override;
  void line_end() override { write("\n"); }
  void set_colour(int colour) override { shown += "<" + std::to_string(colour) + ">"; }
  ByteSink& screen_output() override { return screen; }
  bool input_and_output_are_terminals() override { return terminals; }
  void wait_for_key() override { ++keys_waited; }
  void begin_dialogue() override { dialogue_open = true; }
  void end_dialogue() override { dialogue_open = false; }
  CursorPosition cursor_position() override { return cursor; }
  void move_cursor(CursorPosition position) override { cursor = position; }
  void set_cursor(bool visible, int first, int last) override;
  std::string read_key() override;
  std::string read_line_with_echo() override;

  /// Everything written, in order.
  std::string shown;
  StringSink screen;
  bool terminals = false;
  int keys_waited = 0;
  CursorPosition cursor;
  bool cursor_visible = true;
  /// The scan lines of the last set_cursor call.
  int cursor_first_line = -1;
  int cursor_last_line = -1;
  /// Between begin_dialogue and end_dialogue.
  bool dialogue_open = false;
  /// The screen as a person sees it: 80-column rows filled at the cursor by write().
  std::vector<std::string> display;
  /// Row `row` (from 1) of the display without trailing blanks.
  std::string display_row(int row) const;
  std::deque<std::string> keys;
  std::deque<std::string> answer_lines;
};

/// An in-memory file system that records what is created, committed and removed, and can
/// fail with a chosen text on a named path.
class FakeFileSystem : public FileSystem {
 public:
  InputProbe probe_input(const std::string& name) override;
  void check_output_name(const std::string& name) override;
  std::unique_ptr<ByteSource> open_input(const std::string& name) override;
  std::unique_ptr<WorkFile> create_work_file() override;
  std::unique_ptr<OutputFile> create_output(const std::string& name) override;

  std::map<std::string, std::string> files;
  std::set<std::string> directories;
  /// Path (or "work" for the work file) to the failure text that touching it gives.
  std::map<std::string, std::string> failures;
  std::vector<std::string> log;
  bool work_file_open = false;
};

/// A state whose work file is a string, with a scripted console.
struct StateFixture {
  StateFixture();
  /// The work-file bytes written so far.
  std::string work_text();
  StringSink sink;
  LineWriter writer{sink};
  ScriptedConsole console;
  ConverterState state;
};

/// Parses and dispatches each line as a record; returns the work-file bytes they wrote.
std::string run_records(StateFixture& fixture, const std::vector<std::string>& lines);

}  // namespace vxt::test
