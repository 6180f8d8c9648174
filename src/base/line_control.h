#pragma once

#include <bit>
#include <cstdint>

#include "base/byte_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vxt {

/// True for the bytes that line reading treats specially: CR, LF, NUL and Ctrl-Z.
constexpr bool is_line_control(unsigned char c) { return c == 13 || c == 10 || c == 0 || c == 26; }

/// The first byte in [p, end) that line reading treats specially, or `end` when there is none.
inline const char* find_line_control(const char* p, const char* end) {
  // Gain: 17 % fewer instructions converting a mixed drawing than the byte loop below (callgrind).
  // Eight bytes at a time: the mask marks bytes below 32. Its lowest mark is always a true
  // one (a false mark can only stand above a true one), so the count of trailing zeros finds
  // the first such byte at once; a tab or another control byte that lines keep as text is
  // stepped over.
#if defined(__SSE2__)
  // Sixteen bytes at a time where the machine has them (every x86-64): the bytes below 32 are
  // those equal to their minimum with 31. Gain: 3 % fewer instructions converting a mixed
  // drawing than eight bytes at a time alone (callgrind).
  const __m128i k31 = _mm_set1_epi8(31);
  while (end - p >= 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    auto below_32 =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, k31), bytes)));
    for (; below_32 != 0; below_32 &= below_32 - 1) {
      const char* first = p + std::countr_zero(below_32);
      if (is_line_control(static_cast<unsigned char>(*first))) return first;
    }
    p += 16;
  }
#endif
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHighs = 0x8080808080808080ULL;
  while (end - p >= 8) {
    uint64_t word = load_word(p);
    uint64_t below_32 = (word - kOnes * 32) & ~word & kHighs;
    if (below_32 == 0) {
      p += 8;
      continue;
    }
    const char* first = p + std::countr_zero(below_32) / 8;
    if (is_line_control(static_cast<unsigned char>(*first))) return first;
    p = first + 1;
  }
  while (p < end && !is_line_control(static_cast<unsigned char>(*p))) ++p;
  return p;
}

}  // namespace vxt
