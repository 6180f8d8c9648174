/*
 * Stands in for the file system, console and input streams with strings, maps and queues held in
 * memory, so a test can set up input and inspect the results afterwards. FakeFileSystem hands out
 * sources, a work file and outputs. The work file and outputs keep a reference to it and report
 * back through its log and other fields, so it must outlive them. Failures are chosen by string
 * key and thrown by fail_if_listed.
 */
#include "test_support/fakes.h"

#include <algorithm>
#include <cstring>

#include "base/failure.h"
#include "base/text_rules.h"
#include "platform/system/errors_posix.h"

namespace vxt::test {

size_t StringSource::read(char* data, size_t size) {
  size_t chunk = read_sizes_[next_read_];
  // The sizes wrap around, so the list must not be empty. With sizes {7} and ten bytes, reads of
  // 100 return 7, 3 and then 0 at the end.
  next_read_ = (next_read_ + 1) % read_sizes_.size();
  size_t n = std::min({size, chunk, bytes_.size() - pos_});
  std::memcpy(data, bytes_.data() + pos_, n);
  pos_ += n;
  return n;
}

std::vector<size_t> random_read_sizes(std::mt19937& rng) {
  static constexpr size_t kLargest[] = {3, 40, 70000};
  size_t largest = kLargest[rng() % 3];
  std::vector<size_t> reads(1 + rng() % 20);
  // Adding 1 keeps every size above 0; a read of 0 bytes with text left would look like the end of
  // the input.
  for (size_t& size : reads) size = 1 + rng() % largest;
  return reads;
}

void ScriptedConsole::write(std::string_view text) {
  shown.append(text);
  for (char c : text) {
    if (c == '\n') {
      cursor = CursorPosition{cursor.row + 1, 1};
      continue;
    }
    if (display.size() < static_cast<size_t>(cursor.row)) display.resize(cursor.row);
    std::string& row = display[cursor.row - 1];
    // Filling to 80 first makes any column from 1 to 80 a valid index and leaves blanks before
    // text that starts further right.
    if (row.size() < 80) row.resize(80, ' ');
    row[cursor.column - 1] = c;
    // A PC screen moves to the next row as soon as the last column is written.
    cursor = cursor.column == 80 ? CursorPosition{cursor.row + 1, 1}
                                 : CursorPosition{cursor.row, cursor.column + 1};
  }
}

std::string ScriptedConsole::display_row(int row) const {
  if (row < 1 || static_cast<size_t>(row) > display.size()) return "";
  const std::string& text = display[row - 1];
  return std::string(trim_trailing_blanks(text));
}

std::string ScriptedConsole::read_key() {
  if (keys.empty()) return "\r";
  std::string key = keys.front();
  keys.pop_front();
  return key;
}

void ScriptedConsole::type_lines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    // Each character is a key of its own: the lines "ab" and "" queue a, b, Enter, Enter.
    for (char c : line) keys.push_back(std::string(1, c));
    keys.push_back("\r");
  }
}

namespace {

// The entry stays listed, so each later call with the same key throws again.
void fail_if_listed(const FakeFileSystem& fs, const std::string& path) {
  auto it = fs.failures.find(path);
  if (it != fs.failures.end()) throw Failure(it->second);
}

class FakeWorkFile : public WorkFile {
 public:
  explicit FakeWorkFile(FakeFileSystem& fs) : fs_(fs) { fs_.work_file_open = true; }
  ~FakeWorkFile() override {
    fs_.work_file_open = false;
    fs_.log.push_back("remove work");
  }
  void write(const char* data, size_t size) override {
    fail_if_listed(fs_, "work");
    bytes_.append(data, size);
  }
  ByteSource& reopen_for_reading() override {
    // The new source gets a copy of the bytes, so later writes do not reach it, and a second call
    // destroys the source returned before.
    source_ = std::make_unique<StringSource>(bytes_, fs_.work_reads);
    return *source_;
  }

 private:
  FakeFileSystem& fs_;
  std::string bytes_;
  std::unique_ptr<StringSource> source_;
};

class FakeOutput : public OutputFile {
 public:
  FakeOutput(FakeFileSystem& fs, std::string name) : fs_(fs), name_(std::move(name)) {}
  ~FakeOutput() override {
    // An output destroyed without a commit leaves the files map as it was and only logs the
    // discard.
    if (!committed_) fs_.log.push_back("discard " + name_);
  }
  void write(const char* data, size_t size) override {
    fail_if_listed(fs_, "write " + name_);
    bytes_.append(data, size);
  }
  void reserve(uint64_t size) override { fs_.reserved[name_] = size; }
  void commit() override {
    fs_.files[name_] = bytes_;
    fs_.log.push_back("commit " + name_);
    committed_ = true;
  }

 private:
  FakeFileSystem& fs_;
  std::string name_;
  std::string bytes_;
  bool committed_ = false;
};

}  // namespace

InputProbe FakeFileSystem::probe_input(const std::string& name) {
  // A listed failure wins over the lookup, so the path need not be in the files map to fail.
  fail_if_listed(*this, name);
  auto it = files.find(name);
  if (it == files.end()) return InputProbe::missing;
  return it->second.empty() ? InputProbe::empty : InputProbe::present;
}

std::unique_ptr<OutputPlan> FakeFileSystem::check_output_name(const std::string& name,
                                                              const std::string& input_name) {
  if (directories.count(name) != 0 || name == input_name)
    throw Failure(failure_text(SystemFailure::access_error));
  auto plan = std::make_unique<OutputPlan>();
  plan->name = name;
  plan->input_name = input_name;
  return plan;
}

OpenedInput FakeFileSystem::open_input(const std::string& name) {
  fail_if_listed(*this, name);
  auto it = files.find(name);
  if (it == files.end()) throw Failure("File not found");
  return {std::make_unique<StringSource>(it->second, input_reads), {}};
}

OpenedInput FakeFileSystem::open_standard_input() {
  auto source = std::make_unique<StringSource>(standard_input, input_reads);
  source->rewindable = standard_input_rewindable;
  return {std::move(source), {}};
}

std::string FakeFileSystem::regular_file_start(const std::string& name, size_t size) {
  auto it = files.find(name);
  return it == files.end() ? "" : it->second.substr(0, size);
}

std::unique_ptr<WorkFile> FakeFileSystem::create_work_file() {
  log.push_back("create work");
  // The log entry comes first, so a failed attempt leaves "create work" with no "remove work"
  // after it.
  fail_if_listed(*this, "create work");
  return std::make_unique<FakeWorkFile>(*this);
}

std::unique_ptr<OutputFile> FakeFileSystem::create_output(std::unique_ptr<OutputPlan> plan,
                                                          const FileIdentity&) {
  const std::string name = plan->name;
  // Checked before logging, unlike the work file: a failed creation leaves no entry.
  fail_if_listed(*this, name);
  log.push_back("create " + name);
  return std::make_unique<FakeOutput>(*this, name);
}

}  // namespace vxt::test
