#include "base/byte_words.h"

#include <gtest/gtest.h>

#include <string>

namespace vxt {
namespace {

TEST(ByteWords, TheFirstByteIsTheLowest) {
  EXPECT_EQ(load_word("\x01\x02\x03\x04\x05\x06\x07\x88"), 0x8807060504030201ULL);
  char bytes[8];
  store_word(bytes, 0x8807060504030201ULL);
  EXPECT_EQ(std::string(bytes, 8), "\x01\x02\x03\x04\x05\x06\x07\x88");
}

// The turn that a machine with the other byte order takes on every load and store.
TEST(ByteWords, ReverseBytesTurnsTheOrder) {
  EXPECT_EQ(reverse_bytes(0x0102030405060788ULL), 0x8807060504030201ULL);
  EXPECT_EQ(reverse_bytes(reverse_bytes(0xFEDCBA9876543210ULL)), 0xFEDCBA9876543210ULL);
  EXPECT_EQ(reverse_bytes(0xFFULL), 0xFF00000000000000ULL);
}

}  // namespace
}  // namespace vxt
