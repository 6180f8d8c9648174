#include "run/pass_two.h"

#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "base/line_reader.h"
#include "test_support/fakes.h"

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

// The plain form: every line read by the line rules and written with CR LF, a star after
// every `interval`-th; the first line is read whatever the file holds.
std::string copied_by_lines(const std::string& work, long long interval, bool with_stars) {
  test::StringSource source(work);
  LineReader lines(source);
  std::string out;
  std::string line;
  long long count = 0;
  do {
    lines.read_text_line(line);
    out += line + "\r\n";
    if (++count % interval == 0 && with_stars) out += '*';
  } while (!lines.at_end());
  return out;
}

long long lines_in(const std::string& work) {
  test::StringSource source(work);
  LineReader lines(source);
  std::string line;
  long long count = 0;
  do {
    lines.read_text_line(line);
    ++count;
  } while (!lines.at_end());
  return count;
}

struct Copy {
  std::string file_bytes;  // what went to the output when it is a file
  std::string stars;       // what the console showed then
  std::string screen;      // copied text and stars in order when the output is the console
  long long copy_count;
};

Copy pass_two_of(const std::string& work, long long interval, size_t block, size_t chunk,
                 WorkLines lines = WorkLines::unknown) {
  Copy copy;
  {
    ConverterState state;
    state.star_interval = interval;
    test::ScriptedConsole console;
    test::StringSink sink;
    LineWriter out(sink);
    test::StringSource source(work, chunk);
    pass_two(state, source, out, console, false, lines, block);
    out.flush();
    copy.file_bytes = sink.bytes;
    copy.stars = console.shown;
    copy.copy_count = state.copy_count;
  }
  ConverterState state;
  state.star_interval = interval;
  test::ScriptedConsole console;
  IntoShown sink(console);
  LineWriter out(sink);
  test::StringSource source(work, chunk);
  pass_two(state, source, out, console, true, lines, block);
  out.flush();
  copy.screen = console.shown;
  return copy;
}

// Pass 2 over `work` gives the bytes, stars and count of copying it line by line.
void expect_line_reading_result(const std::string& work, long long interval, size_t block,
                                size_t chunk, WorkLines kind) {
  Copy copy = pass_two_of(work, interval, block, chunk, kind);
  std::string where = "work '" + work + "', interval " + std::to_string(interval) +
                      ", block " + std::to_string(block) + ", read " + std::to_string(chunk);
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
  };
  for (const std::string& work : works)
    for (long long interval : {1, 2, 3})
      for (size_t block = 1; block <= 12; ++block)
        for (size_t chunk = 1; chunk <= 12; ++chunk) {
          expect_line_reading_result(work, interval, block, chunk, WorkLines::unknown);
        }
}

// Pass 2 reads one line whatever the work file holds, and an empty one has none.
void expect_empty_work_file_fails(WorkLines lines) {
  ConverterState state;
  state.star_interval = 1;
  test::ScriptedConsole console;
  test::StringSink sink;
  LineWriter out(sink);
  test::StringSource source("");
  EXPECT_THROW(pass_two(state, source, out, console, false, lines), Failure);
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
          expect_line_reading_result(work, interval, block, chunk, WorkLines::plain);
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
        expect_line_reading_result(work, interval, block, chunk, WorkLines::plain);
      }
}

TEST(PassTwo, AnEmptyWorkFileIsReadAsOneLineAndFails) {
  expect_empty_work_file_fails(WorkLines::unknown);
}

TEST(PassTwo, ALineLongerThanTheBlockIsHeldWhole) {
  std::string work = std::string(1000, 'a') + "\r\nb\r\n" + std::string(999, 'c') + "\n\r\n";
  for (size_t block : {size_t{7}, size_t{64}, size_t{1000}, size_t{1001}, size_t{1002}}) {
    Copy copy = pass_two_of(work, 1, block, 100);
    EXPECT_EQ(copy.file_bytes, copied_by_lines(work, 1, false)) << "block " << block;
    EXPECT_EQ(copy.screen, copied_by_lines(work, 1, true)) << "block " << block;
  }
}

}  // namespace
}  // namespace vxt
