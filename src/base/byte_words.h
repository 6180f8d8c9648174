#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace vxt {

/// `word` with its eight bytes in the opposite order.
constexpr uint64_t reverse_bytes(uint64_t word) {
  word = (word & 0x00FF00FF00FF00FFULL) << 8 | (word >> 8 & 0x00FF00FF00FF00FFULL);
  word = (word & 0x0000FFFF0000FFFFULL) << 16 | (word >> 16 & 0x0000FFFF0000FFFFULL);
  return word << 32 | word >> 32;
}

/// `word` turned from the machine's byte order into the one whose first byte is the lowest,
/// or back.
constexpr uint64_t little_endian(uint64_t word) {
  return std::endian::native == std::endian::little ? word : reverse_bytes(word);
}

/// The eight bytes at `p` as one word, the first byte in the lowest eight bits, on any machine.
inline uint64_t load_word(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, 8);
  return little_endian(word);
}

/// Stores `word` as eight bytes at `p`, its lowest eight bits first, on any machine.
inline void store_word(char* p, uint64_t word) {
  word = little_endian(word);
  std::memcpy(p, &word, 8);
}

}  // namespace vxt
