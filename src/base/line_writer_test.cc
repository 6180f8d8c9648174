/*
 * Writes through a LineWriter into a string sink and compares the result with text built alongside
 * it. The amounts exceed the writer's buffer, so pieces meet its end at different places; the last
 * test follows at_line_start() across flushes and direct writes.
 */
#include "base/line_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "test_support/fakes.h"

namespace vxt {
namespace {

TEST(LineWriter, PutIntGivesToCharsTextForEvery16BitValue) {
  // About three buffers' worth, so that numbers meet the buffer's end at many places.
  test::StringSink sink;
  std::string expected;
  {
    LineWriter out(sink);
    for (int n = -32768; n <= 32767; ++n) {
      out.put_int(static_cast<int16_t>(n)).put(',');
      char text[8];
      expected.append(text, std::to_chars(text, text + sizeof text, n).ptr);
      expected += ',';
      if (n % 16 == 0) {
        out.end_line();
        expected += "\r\n";
      }
    }
    // The writer does not flush when it is destroyed, so the tail has to be handed on here.
    out.flush();
  }
  ASSERT_EQ(sink.bytes.size(), expected.size());
  EXPECT_TRUE(sink.bytes == expected);
}

TEST(LineWriter, PiecesAcrossAndBeyondTheBufferArriveInOrder) {
  test::StringSink sink;
  LineWriter out(sink);
  std::string expected;
  // A piece of 1 << 17 bytes or more bypasses the buffer. The one of 131069 finds 9 bytes
  // buffered: 131063 of it fill the buffer and 6 start the next.
  for (size_t size : {size_t{100}, size_t{1} << 17, size_t{5}, (size_t{1} << 17) - 3, size_t{7},
                      size_t{3} << 17}) {
    // The letter follows from the length so far and differs for all six pieces, so a swapped piece
    // shows.
    std::string piece(size, static_cast<char>('a' + expected.size() % 26));
    out.line(piece);
    expected += piece + "\r\n";
  }
  out.flush();
  EXPECT_TRUE(sink.bytes == expected);
  EXPECT_EQ(out.lines_written(), 6u);
}

TEST(LineWriter, PutPointWritesBothValuesInParenthesesAcrossBuffers) {
  test::StringSink sink;
  std::string expected;
  {
    LineWriter out(sink);
    for (int n = -32768; n <= 32767; n += 3) {
      // y mirrors x, from 32767 down to -32768, so both values reach both limits without overflow.
      auto x = static_cast<int16_t>(n), y = static_cast<int16_t>(-1 - n);
      out.put_point(x, y);
      expected += "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      if (n % 7 == 0) out.put('a'), expected += 'a';
    }
    out.flush();
  }
  EXPECT_EQ(sink.bytes, expected);
}

TEST(LineWriter, TellsWhetherEveryLineBegunIsEnded) {
  test::StringSink sink;
  LineWriter out(sink);
  EXPECT_TRUE(out.at_line_start());
  out.put("ab");
  EXPECT_FALSE(out.at_line_start());
  out.flush();
  EXPECT_FALSE(out.at_line_start()) << "a line handed on open";
  out.end_line();
  EXPECT_TRUE(out.at_line_start());
  out.flush();
  EXPECT_TRUE(out.at_line_start());
  out.put(std::string(1 << 18, 'x'));  // beyond the buffer: straight to the sink
  EXPECT_FALSE(out.at_line_start());
  out.line("y");
  EXPECT_TRUE(out.at_line_start());
  out.put('z');
  out.put(std::string(1 << 18, 'x'));
  // The direct write left the buffer empty, so this flush returns early and the line still counts
  // as open.
  out.flush();
  EXPECT_FALSE(out.at_line_start());
}

}  // namespace
}  // namespace vxt
