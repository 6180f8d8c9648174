#include "base/line_reader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/failure.h"
#include "test_support/fakes.h"
#include "test_support/reference_lines.h"

namespace vxt {
namespace {

std::vector<std::string> read_all(const std::string& bytes, size_t chunk) {
  test::StringSource source(bytes, chunk);
  LineReader reader(source);
  std::vector<std::string> lines;
  std::string line;
  while (!reader.at_end()) {
    // The string is reused: each read replaces its content, and push_back keeps a copy.
    reader.read_text_line(line);
    lines.push_back(line);
  }
  return lines;
}

// In "a\n\r\rb" the LF is stored and makes the CR behind it text as well. Storing that CR ends the
// effect, so the second CR ends the line, which gives "a\n\r" and "b".
TEST(ReadTextLine, CrEndsALineLfIsTextNulIsDroppedCtrlZEnds) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* note;
    std::string bytes;
    Lines lines;
  } cases[] = {
      // clang-format off
      {"CR LF and a bare CR both end a line", "abc\rdef\r\nghi", Lines{"abc", "def", "ghi"}},
      {"a lone LF is text", "a\nb\nc\rd", Lines{"a\nb\nc", "d"}},
      {"LF CR stays inside the line", "a\n\rb\rc", Lines{"a\n\rb", "c"}},
      {"NUL is dropped", std::string("a\0b\r", 4), Lines{"ab"}},
      {"Ctrl-Z ends the file", "ab\x1a" "cd\r\nef", Lines{"ab"}},
      {"Ctrl-Z at a line start", "ab\r\n\x1a\r\nef", Lines{"ab"}},
      {"blanks are kept", "  x  \r\n", Lines{"  x  "}},
      {"empty lines", "\r\n\r\n", Lines{"", ""}},
      {"CR CR LF", "a\r\r\nb", Lines{"a", "", "b"}},
      {"LF LF CR", "a\n\n\rb\r", Lines{"a\n\n\rb"}},
      {"LF CR CR ends after the stored pair", "a\n\r\rb", Lines{"a\n\r", "b"}},
      // clang-format on
  };
  for (const Case& c : cases)
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{4096}})
      EXPECT_EQ(read_all(c.bytes, chunk), c.lines) << c.note << " (chunk " << chunk << ")";
}

struct FileLines {
  std::vector<std::string> lines;
  bool lf_line_ends;
  // Lets one EXPECT_EQ compare the lines and the line-end rule together.
  bool operator==(const FileLines&) const = default;
};

// A whole file as the conversion reads it: the first line decides whether a lone LF ends lines.
FileLines read_file(const std::string& bytes, size_t chunk) {
  test::StringSource source(bytes, chunk);
  LineReader reader(source);
  FileLines file;
  std::string line;
  // Read without asking at_end(), so `bytes` must hold at least one character before any Ctrl-Z;
  // otherwise this throws.
  reader.read_first_line(line);
  file.lines.push_back(line);
  while (!reader.at_end()) {
    reader.read_text_line(line);
    file.lines.push_back(line);
  }
  file.lf_line_ends = reader.lf_line_ends();
  return file;
}

// The same file with CR LF in place of every lone LF.
std::string cr_lf_twin(const std::string& bytes) {
  std::string twin;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // An LF that already follows a CR gets no second one: "h\na\r\nb" becomes "h\r\na\r\nb".
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) twin += '\r';
    twin += bytes[i];
  }
  return twin;
}

TEST(ReadFirstLine, ALoneLfEndingTheFirstLineMakesLfALineEnd) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* note;
    std::string bytes;
    FileLines file;
  } cases[] = {
      // clang-format off
      {"LF throughout", "h\na\nb", {Lines{"h", "a", "b"}, true}},
      {"CR LF is still one line end", "h\na\r\nb\n", {Lines{"h", "a", "b"}, true}},
      {"a lone CR still ends a line", "h\na\rb", {Lines{"h", "a", "b"}, true}},
      {"LF CR is two line ends", "h\n\rb", {Lines{"h", "", "b"}, true}},
      {"empty lines", "h\n\n\n", {Lines{"h", "", ""}, true}},
      {"an empty first line", "\nx", {Lines{"", "x"}, true}},
      {"NUL and Ctrl-Z as before", std::string("h\na\0b\n\x1a" "c\n", 9), {Lines{"h", "ab"}, true}},
      {"a CR LF first line keeps the CR rule", "h\r\na\nb", {Lines{"h", "a\nb"}, false}},
      {"a CR first line keeps the CR rule", "h\rb\nc\n\rd", {Lines{"h", "b\nc\n\rd"}, false}},
      {"a file of one line without a line end", "h", {Lines{"h"}, false}},
      // clang-format on
  };
  for (const Case& c : cases) {
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{4096}}) {
      EXPECT_EQ(read_file(c.bytes, chunk), c.file) << c.note << " (chunk " << chunk << ")";
      // Only files under the LF rule have a twin with the same lines. Under the CR rule a lone LF
      // is text, and a CR before it would split the line.
      if (c.file.lf_line_ends) {
        // Just the lines are compared: the twin's first line ends in CR LF, so its lf_line_ends()
        // is false.
        EXPECT_EQ(read_file(cr_lf_twin(c.bytes), chunk).lines, c.file.lines)
            << c.note << ", CR LF twin (chunk " << chunk << ")";
      }
    }
  }
}

TEST(ReadTextLine, ReadingPastTheEndFails) {
  // Three ways to have nothing left: no bytes at all, a Ctrl-Z in front, and a last line that has
  // been read.
  for (std::string bytes : {std::string(""), std::string("\x1a"), std::string("x\r\n")}) {
    test::StringSource source(bytes);
    LineReader reader(source);
    std::string line;
    while (!reader.at_end()) reader.read_text_line(line);
    try {
      reader.read_text_line(line);
      ADD_FAILURE() << "read past the end of '" << bytes << "'";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.text(), "Input past end of file");
    }
  }
}

TEST(ReadTextLine, HoldsALongLine) {
  // 3 MiB is 48 times the reader's buffer, so the line has to be gathered over many fills.
  std::string long_line(3 << 20, 'x');
  EXPECT_EQ(read_all(long_line + "\r\nend", 1 << 16), (std::vector<std::string>{long_line, "end"}));
}

// A line that read_line hands on from its spill string has the slack there too, and a line
// read with read_text_line holds none of it.
TEST(ReadTextLine, LinesFromTheSpillHaveTheirSlack) {
  const std::string bytes = "L,2,10,20,\r\nP,2,3,4,\r\nlast";
  for (size_t chunk : {size_t{1}, size_t{5}}) {
    test::StringSource source(bytes, chunk);
    LineReader reader(source);
    std::string spill;
    std::vector<std::string> lines;
    while (!reader.at_end()) {
      std::string_view line = reader.read_line(spill);
      // Equal pointers mean the line came by way of the spill. "last" does so at any chunk size,
      // because no line end follows it.
      if (line.data() == spill.data()) {
        EXPECT_GE(spill.size(), line.size() + LineReader::kLineSlack) << "'" << line << "'";
      }
      // Copied at once, as the next read may overwrite what the view points to.
      lines.emplace_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"L,2,10,20,", "P,2,3,4,", "last"}));
  }
  // read_text_line passes its own string as the spill, so it has to cut the slack off again;
  // "last" would otherwise come back with 12 bytes instead of 4.
  EXPECT_EQ(read_all(bytes, 1), (std::vector<std::string>{"L,2,10,20,", "P,2,3,4,", "last"}));
}

// A line that lies whole in the buffer is handed on in place, without a copy into the spill,
// by either line-end rule.
TEST(ReadTextLine, ALineWholeInTheBufferIsHandedOnInPlace) {
  for (std::string bytes : {"h\r\nab\r\ncd\r\n", "h\nab\ncd\n"}) {
    test::StringSource source(bytes);
    LineReader reader(source);
    std::string spill;
    reader.read_first_line(spill);
    for (std::string_view expected : {"ab", "cd"}) {
      std::string_view line = reader.read_line(spill);
      EXPECT_EQ(line, expected);
      EXPECT_NE(line.data(), spill.data()) << "'" << line << "' was copied";
    }
  }
}

TEST(ReadTextLine, TellsWhetherALineHeldACrOrLfOfItsOwn) {
  struct Case {
    std::string bytes;
    // The reader sets its flag where it stores a lone LF and never clears it. A CR is kept only
    // behind such an LF, so that one place covers both. In "ab\x1a\n\r\n" the LF stands after the
    // Ctrl-Z and is not reached.
    bool held;
  } cases[] = {
      // clang-format off
      {"ab\r\ncd\r\n", false},   {"ab\rcd\r", false},      {std::string("a\0b\r\n", 5), false},
      {"ab\x1a\n\r\n", false},   {"ab\r\nc\nd\r\n", true}, {"a\n\rb\r", true},
      {"ab\r\n\n", true},
      // clang-format on
  };
  for (const Case& c : cases)
    for (size_t chunk : {size_t{1}, size_t{3}, size_t{4096}}) {
      test::StringSource source(c.bytes, chunk);
      LineReader reader(source);
      std::string line;
      while (!reader.at_end()) reader.read_text_line(line);
      EXPECT_EQ(reader.held_line_controls(), c.held) << "'" << c.bytes << "' chunk " << chunk;
    }
  // Where LF ends lines, an LF is no line's own.
  test::StringSource source("h\na\nb\r\n");
  // The first line ends in a lone LF, so the LF after "a" is a line end too and is not stored.
  LineReader reader(source);
  std::string line;
  reader.read_first_line(line);
  while (!reader.at_end()) reader.read_text_line(line);
  EXPECT_FALSE(reader.held_line_controls());
}

// Random bytes, most of them ones that the line rules treat specially; one file in sixteen is
// longer than the reader's buffer.
std::string random_file(std::mt19937& rng) {
  static constexpr char kBytes[] = {'\r', '\n', '\r', '\n', '\0', 'a', 'b', ',', ' ', '\t', '\x80'};
  size_t size = rng() % 16 == 0 ? 65536 + rng() % 512 : rng() % 300;
  std::string bytes;
  for (size_t i = 0; i < size; ++i)
    bytes += rng() % 500 == 0 ? '\x1a' : kBytes[rng() % sizeof kBytes];
  return bytes;
}

// Where the slack after a line is read, so that the reads are not left out.
volatile char slack_byte;

// The lines as LineReader reads them over `reads`, by read_line and read_text_line in turn as
// `rng` picks; reading past the end must fail.
test::ReferenceLines read_by_reader(const std::string& bytes, const std::vector<size_t>& reads,
                                    bool first_line_decides, std::mt19937& rng) {
  test::StringSource source(bytes, reads);
  LineReader reader(source);
  test::ReferenceLines file;
  std::string line;
  if (first_line_decides && !reader.at_end()) {
    reader.read_first_line(line);
    file.lines.push_back(line);
  }
  std::string spill;
  while (!reader.at_end()) {
    if (rng() % 2 == 0) {
      reader.read_text_line(line);
      file.lines.push_back(line);
      continue;
    }
    std::string_view view = reader.read_line(spill);
    // The slack must be readable (the sanitizers' build checks).
    for (size_t i = 0; i < LineReader::kLineSlack; ++i) slack_byte = view.data()[view.size() + i];
    file.lines.emplace_back(view);
  }
  file.lf_line_ends = reader.lf_line_ends();
  file.held_line_controls = reader.held_line_controls();
  EXPECT_THROW(reader.read_text_line(line), Failure);
  return file;
}

// Against the byte loop, over random files, each read by random schedules of short reads.
TEST(LineReader, ReadsAsTheByteLoopOverRandomFilesAndReads) {
  for (unsigned seed = 1; seed <= 400; ++seed) {
    std::mt19937 rng(seed);
    std::string bytes = random_file(rng);
    for (bool first_line_decides : {false, true}) {
      test::ReferenceLines expected = test::reference_lines(bytes, first_line_decides);
      for (int schedule = 0; schedule < 3; ++schedule) {
        std::vector<size_t> reads = test::random_read_sizes(rng);
        test::ReferenceLines got = read_by_reader(bytes, reads, first_line_decides, rng);
        EXPECT_EQ(got.lines, expected.lines);
        EXPECT_EQ(got.lf_line_ends, expected.lf_line_ends);
        EXPECT_EQ(got.held_line_controls, expected.held_line_controls);
        if (HasFailure()) {
          ADD_FAILURE() << "seed " << seed << ", " << bytes.size() << " bytes, first line "
                        << (first_line_decides ? "decides" : "does not decide") << ", schedule "
                        << schedule;
          return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace vxt
