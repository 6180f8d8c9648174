#include "run/pass_two.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/failure.h"
#include "test_support/fakes.h"
#include "test_support/reference_lines.h"

namespace vxt {
namespace {

// Appends the copied text to what the console shows, so that a star's place among the
// copied bytes can be seen.
class IntoShown : public ByteSink {
 public:
  explicit IntoShown(test::ScriptedConsole& console) : console_(console) {}
  void write(const char* data, size_t size) override { console_.shown.append(data, size); }

 private:
  test::ScriptedConsole& console_;
};

// The plain form: every line that the line rules give, written with CR LF, a star after every
// `interval`-th. Pass 2 reads the first line whatever the file holds: the works here hold one.
std::string copied_by_lines(const std::string& work, long long interval, bool with_stars) {
  std::string out;
  long long count = 0;
  for (const std::string& line : test::reference_lines(work, false).lines) {
    out += line + "\r\n";
    if (++count % interval == 0 && with_stars) out += '*';
  }
  return out;
}

long long lines_in(const std::string& work) {
  return static_cast<long long>(test::reference_lines(work, false).lines.size());
}

struct Copy {
  std::string file_bytes;  // what went to the output when it is a file
  std::string stars;       // what the console showed then
  std::string screen;      // copied text and stars in order when the output is the console
  long long copy_count;
};

Copy pass_two_of(const std::string& work, long long interval, size_t block,
                 const std::vector<size_t>& reads, WorkLines lines = WorkLines::unknown) {
  Copy copy;
  {
    test::ScriptedConsole console;
    test::StringSink sink;
    LineWriter out(sink);
    test::StringSource source(work, reads);
    copy.copy_count = pass_two(source, out, {console, interval}, lines, block);
    out.flush();
    copy.file_bytes = sink.bytes;
    copy.stars = console.shown;
  }
  test::ScriptedConsole console;
  IntoShown sink(console);
  LineWriter out(sink);
  test::StringSource source(work, reads);
  pass_two(source, out, {console, interval, true}, lines, block);
  out.flush();
  copy.screen = console.shown;
  return copy;
}

// Pass 2 over `work` gives the bytes, stars and count of copying it line by line.
void expect_line_reading_result(const std::string& work, long long interval, size_t block,
                                const std::vector<size_t>& reads, WorkLines kind) {
  Copy copy = pass_two_of(work, interval, block, reads, kind);
  std::string where = "work '" + work + "', interval " + std::to_string(interval) + ", block " +
                      std::to_string(block) + ", reads";
  for (size_t size : reads) where += " " + std::to_string(size);
  long long lines = lines_in(work);
  ASSERT_EQ(copy.file_bytes, copied_by_lines(work, interval, false)) << where;
  ASSERT_EQ(copy.stars, std::string(lines / interval, '*')) << where;
  ASSERT_EQ(copy.screen, copied_by_lines(work, interval, true)) << where;
  ASSERT_EQ(copy.copy_count, lines) << where;
}

// Every block size and every read size from 1 to 12 byte puts a CR LF across a block boundary
// somewhere, with bytes of an earlier read still in the buffer behind the end of a short one.
TEST(PassTwo, GivesTheLineReadingResultAtEveryBlockAndReadSize) {
  const std::string works[] = {
      // clang-format off
      "ab\r\n",
      "ab\r\ncd\r\n\r\nefg\r\nh\r\n",
      "%,0,a\r\n%,0,bc\r\nxyz\r\n12345678\r\n1234567\r\n",
      "ab\r\ncd\n\r\nef\r\n",           // an LF inside a line: LF CR stays in it
      "ab\r\nc\rd\r\ne\r\n",            // a bare CR ends a line
      std::string("ab\r\nc\0d\r\ne\r\n", 12),  // NUL is dropped
      "ab\r\ncd\r\n\x1a" "ef\r\n",      // Ctrl-Z ends the file
      "ab\r\ncd",                       // an unfinished last line
      "ab\r\ncd\r",                     // a CR as the last byte
      "a\tb\r\n\tc\td\r\n",             // tabs are text
      // clang-format on
  };
  for (const std::string& work : works)
    for (long long interval : {1, 2, 3})
      for (size_t block = 1; block <= 12; ++block)
        for (size_t chunk = 1; chunk <= 12; ++chunk) {
          expect_line_reading_result(work, interval, block, {chunk}, WorkLines::unknown);
        }
}

// Pass 2 reads one line whatever the work file holds, and an empty one has none.
void expect_empty_work_file_fails(WorkLines lines) {
  test::ScriptedConsole console;
  test::StringSink sink;
  LineWriter out(sink);
  test::StringSource source("");
  EXPECT_THROW(pass_two(source, out, {console, 1}, lines), Failure);
}

// Lines that pass 1 proved plain are copied in blocks: the same bytes, stars and count as
// copied_by_lines gives, whatever the block, the read size and the star interval.
TEST(PassTwo, PlainLinesGiveTheLineReadingResult) {
  const std::string works[] = {
      "ab\r\n",
      "ab\r\ncd\r\n\r\nefg\r\nh\r\n",
      "%,0,a\r\n%,0,bc\r\nxyz\r\n12345678\r\n1234567\r\n\r\n\r\n",
  };
  for (const std::string& work : works)
    for (long long interval : {1, 2, 3, 7})
      for (size_t block = 1; block <= 12; ++block)
        for (size_t chunk : {size_t{1}, size_t{3}, size_t{5}, size_t{64}}) {
          expect_line_reading_result(work, interval, block, {chunk}, WorkLines::plain);
        }
  expect_empty_work_file_fails(WorkLines::plain);
}

// Blocks of thousands of bytes are counted sixteen bytes at a time, each place of a group in
// a counter of its own: lines of sixteen bytes put every LF in the same counter, more than a
// counter holds in a run, and lines of other lengths spread them.
TEST(PassTwo, PlainLinesInLongBlocksGiveTheLineReadingResult) {
  std::string work;
  for (int i = 0; i < 600; ++i) work += "abcdefghijklmn\r\n";
  for (int i = 0; i < 600; ++i) work += std::string(static_cast<size_t>(i % 37), 'x') + "\r\n";
  for (long long interval : {1, 7})
    for (size_t block : {size_t{4096}, size_t{5000}, size_t{65536}})
      for (size_t chunk : {size_t{4096}, size_t{65536}}) {
        expect_line_reading_result(work, interval, block, {chunk}, WorkLines::plain);
      }
}

// Random work lines, each ended with CR LF; with `special`, one byte in eight is one the line
// rules treat specially, and the last line may be unfinished.
std::string random_work(std::mt19937& rng, bool special) {
  static constexpr char kSpecial[] = {'\n', '\r', '\0', '\x1a'};
  std::string work;
  for (size_t lines = 1 + rng() % 30; lines > 0; --lines) {
    for (size_t n = rng() % 12; n > 0; --n)
      work += special && rng() % 8 == 0 ? kSpecial[rng() % 4] : static_cast<char>('a' + rng() % 26);
    if (!special || lines > 1 || rng() % 2 == 0) work += "\r\n";
  }
  return work;
}

// Random works, blocks, star intervals and schedules of short reads, as a pipe gives them.
TEST(PassTwo, GivesTheLineReadingResultOverRandomReads) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 rng(seed);
    bool special = seed % 2 == 0;
    std::string work = random_work(rng, special);
    // Pass 2 reads a first line whatever the file holds; an empty one fails on its own.
    if (lines_in(work) == 0) continue;
    long long interval = 1 + static_cast<long long>(rng() % 4);
    size_t block = 1 + rng() % 40;
    std::vector<size_t> reads = test::random_read_sizes(rng);
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_line_reading_result(work, interval, block, reads, WorkLines::unknown);
    if (!special) expect_line_reading_result(work, interval, block, reads, WorkLines::plain);
  }
}

TEST(PassTwo, AnEmptyWorkFileIsReadAsOneLineAndFails) {
  expect_empty_work_file_fails(WorkLines::unknown);
}

TEST(PassTwo, ALineLongerThanTheBlockIsHeldWhole) {
  std::string work = std::string(1000, 'a') + "\r\nb\r\n" + std::string(999, 'c') + "\n\r\n";
  for (size_t block : {size_t{7}, size_t{64}, size_t{1000}, size_t{1001}, size_t{1002}}) {
    Copy copy = pass_two_of(work, 1, block, {100});
    EXPECT_EQ(copy.file_bytes, copied_by_lines(work, 1, false)) << "block " << block;
    EXPECT_EQ(copy.screen, copied_by_lines(work, 1, true)) << "block " << block;
  }
}

}  // namespace
}  // namespace vxt
