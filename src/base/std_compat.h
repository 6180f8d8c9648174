#pragma once

// Library pieces that some C++20 libraries still lack (the WebAssembly toolchain's libc++
// among them). Each is taken from the library where it has it; the stand-ins are here
// and nowhere else.

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <version>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace vxt {

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
/// The bits of `from` read as a `To`.
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From));
  return __builtin_bit_cast(To, from);
}
#endif

#if defined(__cpp_lib_smart_ptr_for_overwrite)
using std::make_unique_for_overwrite;
#else
/// An array of `size` elements left uninitialised.
template <class T>
std::unique_ptr<T> make_unique_for_overwrite(size_t size) requires std::is_unbounded_array_v<T> {
  return std::unique_ptr<T>(new std::remove_extent_t<T>[size]);
}
#endif

/// The shortest text that reads back as `value`, as std::to_chars(first, last, value) gives it:
/// the fewest significant digits, fixed or scientific, whichever is shorter (fixed on a tie).
/// Finite values only.
std::string shortest_double_text_by_printf(double value);

/// std::to_chars(value) where the library has it for double, the printf form where not.
inline std::string shortest_double_text(double value) {
#if defined(__cpp_lib_to_chars)
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
#else
  return shortest_double_text_by_printf(value);
#endif
}

/// A number at the start of [first, last), as std::from_chars(first, last, value) reads a
/// double in its general format: "-" or nothing, digits with a point or not, an exponent, or
/// inf, infinity, nan; `value` is left as it was unless one is read and lies in range.
std::from_chars_result double_from_chars_by_strtod(const char* first, const char* last,
                                                   double& value);

/// std::from_chars(value) where the library has it for double, the strtod form where not.
inline std::from_chars_result double_from_chars(const char* first, const char* last,
                                                double& value) {
#if defined(__cpp_lib_to_chars)
  return std::from_chars(first, last, value);
#else
  return double_from_chars_by_strtod(first, last, value);
#endif
}

}  // namespace vxt
