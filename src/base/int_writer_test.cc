/*
 * Compares write_int with std::to_chars over the whole 16-bit range and at chosen larger values,
 * through a helper that also watches the bytes behind the longest text.
 */
#include "base/int_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstring>
#include <string>

namespace vxt {
namespace {

std::string to_chars_text(int n) {
  char text[16];
  return std::string(text, std::to_chars(text, text + sizeof text, n).ptr);
}

// The text written, checked to stay within kIntTextMax bytes.
std::string written(int n) {
  char out[kIntTextMax + 4];
  std::memset(out, '#', sizeof out);
  size_t len = write_int(out, n);
  EXPECT_EQ(std::string(out + kIntTextMax, 4), "####") << n;
  return std::string(out, len);
}

TEST(WriteInt, GivesToCharsTextForEvery16BitValue) {
  for (int n = -32768; n <= 32767; ++n) ASSERT_EQ(written(n), to_chars_text(n)) << n;
}

TEST(WriteInt, GivesToCharsTextBeyond16Bits) {
  // 99999 and 100000 lie on either side of the switch from digit pairs to the division loop;
  // INT_MIN fills all 11 bytes.
  for (int n : {99999, -99999, 100000, -100000, 123456789, 1000000000, INT_MAX, INT_MIN})
    EXPECT_EQ(written(n), to_chars_text(n)) << n;
}

}  // namespace
}  // namespace vxt
