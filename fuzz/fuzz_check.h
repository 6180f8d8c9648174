#pragma once

// What the fuzz targets share: a check that stops the run the way a sanitizer would, so that
// libFuzzer (or the replay driver) reports the input and the place.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vxt::fuzz {

/// Stops the run with the place of the call when `condition` does not hold. The place comes
/// from the builtins that std::source_location is made of: clang 14 with libstdc++ 12 has no
/// std::source_location yet.
inline void check(bool condition, const char* file = __builtin_FILE(),
                  int line = __builtin_LINE()) {
  if (condition) return;
  std::fprintf(stderr, "%s:%d: check failed\n", file, line);
  std::abort();
}

inline bool starts_with(std::string_view text, std::string_view head) {
  return text.substr(0, head.size()) == head;
}

inline bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

/// A finished picture: the head's first line, the trailer, CR LF throughout the frame lines.
inline bool is_whole_picture(std::string_view text) {
  return starts_with(text, "% Output of vxtcon(v)\r\n%  horizontal:") &&
         ends_with(text, "\r\n%\r\n\\end{picture}\r\n");
}

/// A finished SVG document: the XML declaration first, the group and the document closed last.
inline bool is_whole_svg(std::string_view text) {
  return starts_with(text, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\r\n") &&
         ends_with(text, "\r\n</g>\r\n</svg>\r\n");
}

}  // namespace vxt::fuzz
