/*
 * Checks HostFileSystem and fail_host against an in-memory host, so that name checks, error texts
 * and work files run without touching a disk. Each test builds its own TableHost, whose two maps
 * answer look and open; HostFileSystem turns those answers into a probe result, a text or a thrown
 * Failure. refusal_of catches that Failure so a test can compare its text and cause as strings.
 * TableHost does not override create_work_file, so the work file tests run on what HostFileSystem
 * gives over such a host.
 */
#include "platform/memory/host_file_system.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <map>

#include "base/failure.h"
#include "test_support/fakes.h"

namespace vxt {
namespace {

// Files and directories by name; "ro" files cannot be read.
class TableHost : public FileHost {
 public:
  HostEntry look(const std::string& name) override {
    if (directories.count(name)) return {HostEntry::Kind::directory, 0, true};
    auto file = files.find(name);
    if (file == files.end()) return {};
    // The name's prefix sets the flags: "ro.vxt" comes out as size 1, unreadable, regular; "fifo"
    // as size 1, readable, not regular.
    return {HostEntry::Kind::file, file->second.size(), !name.starts_with("ro"),
            !name.starts_with("fifo")};
  }
  bool same_file(const std::string& a, const std::string& b) override { return a == b; }
  std::unique_ptr<ByteSource> open(const std::string& name) override {
    // at() throws std::out_of_range for a name not in the table, so opening a file that look
    // reports as missing would fail the test.
    return std::make_unique<test::StringSource>(files.at(name));
  }
  std::unique_ptr<ByteSource> open_standard_input() override {
    return std::make_unique<test::StringSource>("piped");
  }
  std::unique_ptr<OutputFile> create(const std::string&) override { return nullptr; }

  std::map<std::string, std::string> files{
      {"fig.vxt", "x"}, {"empty.vxt", ""}, {"ro.vxt", "x"}, {"fifo", "x"}, {"old.tex", "% Output"}};
  std::map<std::string, int> directories{{".", 0}, {"sub", 0}};
};

struct Refusal {
  std::string text;
  std::string cause;
};

// Other exceptions pass through to the test framework. A run that ends normally yields "no
// failure", which matches none of the expected texts.
template <class Run>
Refusal refusal_of(Run run) {
  try {
    run();
  } catch (const Failure& failure) {
    return {failure.text(), failure.cause()};
  }
  return {"no failure", ""};
}

TEST(HostFileSystem, ProbesInputsAsThePosixBuildDoes) {
  TableHost host;
  HostFileSystem fs(host);
  EXPECT_EQ(fs.probe_input("fig.vxt"), InputProbe::present);
  EXPECT_EQ(fs.probe_input("empty.vxt"), InputProbe::empty);
  // The directory "sub" exists, so only the file is missing and the probe returns; "nodir/fig.vxt"
  // below lacks its directory and throws instead.
  EXPECT_EQ(fs.probe_input("sub/none.vxt"), InputProbe::missing);
  struct Case {
    std::string name, text, cause;
  };
  const Case cases[] = {
      {"nodir/fig.vxt", "Path not found",
       "cannot open the input: the directory nodir does not exist (No such file or directory)"},
      {"sub", "Path/File access error", "cannot read the input (Is a directory)"},
      {"ro.vxt", "Permission denied", "cannot read the input (Permission denied)"},
  };
  for (const Case& c : cases) {
    Refusal refusal = refusal_of([&] { fs.probe_input(c.name); });
    EXPECT_EQ(refusal.text, c.text) << c.name;
    EXPECT_EQ(refusal.cause, c.cause) << c.name;
  }
}

TEST(HostFileSystem, RefusesADirectoryOrTheInputAsOutput) {
  TableHost host;
  HostFileSystem fs(host);
  // A new name has to pass: a Failure thrown here would leave the test body and fail it.
  fs.check_output_name("new.tex", "fig.vxt");
  EXPECT_EQ(refusal_of([&] { fs.check_output_name("sub", "fig.vxt"); }).cause,
            "this output is a directory");
  EXPECT_EQ(refusal_of([&] { fs.check_output_name("fig.vxt", "fig.vxt"); }).cause,
            "this output is the input file fig.vxt");
}

TEST(HostFileSystem, LooksAtAnOldOutputWithoutFailing) {
  TableHost host;
  HostFileSystem fs(host);
  EXPECT_EQ(fs.regular_file_start("old.tex", 3), "% O");
  // Asking for more than the 8 bytes there are gives the whole text, not padding.
  EXPECT_EQ(fs.regular_file_start("old.tex", 100), "% Output");
  EXPECT_EQ(fs.regular_file_start("fifo", 3), "");
  EXPECT_EQ(fs.regular_file_start("ro.vxt", 3), "");
  EXPECT_EQ(fs.regular_file_start("nodir/x", 3), "");
  EXPECT_TRUE(fs.is_directory("sub"));
  EXPECT_FALSE(fs.is_directory("fig.vxt"));
}

TEST(HostFileSystem, HostErrorsTakeThePosixTexts) {
  TableHost host;
  struct Case {
    std::string code, text, cause;
  };
  // EXDEV stands for a code with no text of its own: the general text is used and the cause quotes
  // the code itself.
  const Case cases[] = {
      {"ENOSPC", "Disk full", "cannot write the output (No space left on device)"},
      {"EACCES", "Permission denied", "cannot write the output (Permission denied)"},
      {"ENOENT", "File not found", "cannot write the output (No such file or directory)"},
      {"EXDEV", "Path/File access error", "cannot write the output (EXDEV)"},
  };
  for (const Case& c : cases) {
    Refusal refusal =
        refusal_of([&] { fail_host(host, c.code, "out.tex", "cannot write the output"); });
    EXPECT_EQ(refusal.text, c.text) << c.code;
    EXPECT_EQ(refusal.cause, c.cause) << c.code;
  }
}

TEST(HostFileSystem, WorkFileReadsBackWhatWasWrittenAcrossPieces) {
  TableHost host;
  HostFileSystem fs(host);
  auto work = fs.create_work_file();
  std::string written;
  // Line lengths grow with i (3 bytes at 0, 16 at 12), so line ends fall at uneven offsets over
  // the 3 MiB.
  for (int i = 0; written.size() < 3u << 20; ++i) {
    std::string line = std::to_string(i) + std::string(static_cast<size_t>(i % 5000), 'x') + "\r\n";
    work->write(line.data(), line.size());
    written += line;
  }
  ByteSource& source = work->reopen_for_reading();
  // The second round proves that rewind really went back to the first byte.
  for (int round = 0; round < 2; ++round) {
    std::string read;
    char buffer[70000];
    while (size_t n = source.read(buffer, sizeof buffer)) read.append(buffer, n);
    EXPECT_EQ(read, written);
    EXPECT_TRUE(source.rewind());
  }
}

// Small writes share a piece: the memory held follows the bytes, not the number of writes.
TEST(HostFileSystem, WorkFileSmallWritesShareAPiece) {
  TableHost host;
  HostFileSystem fs(host);
  auto work = fs.create_work_file();
  // Large blocks may be mapped outside the heap, so the mapped bytes are added to those in use.
  auto held = [] {
    struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  size_t before = held();
  for (int i = 0; i < 1000; ++i) work->write("x", 1);
  // Over 1000 writes, 8 MiB leaves about 8388 bytes each, so a large piece for every write would
  // exceed it.
  EXPECT_LT(held() - before, size_t{8} << 20);
}

}  // namespace
}  // namespace vxt
