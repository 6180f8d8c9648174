/*
 * Makes bytes visible in messages at two strengths. quoted passes each byte through
 * append_escaped, which leaves only printable ASCII, while without_controls rewrites just the
 * control bytes and copies the rest, UTF-8 letters included. Both write their \xNN forms through
 * append_hex.
 */
#include "base/quoted_text.h"

namespace vxt {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void append_hex(std::string& out, unsigned char c) {
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

void append_escaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    case '\n': out += "\\n"; return;
    default: break;
  }
  if (c >= 32 && c < 127) {
    out += static_cast<char>(c);
    return;
  }
  append_hex(out, c);
}

// The length test comes before the second byte is read, so a C2 at the very end of the text gives
// false.
bool is_c1_in_utf8(std::string_view text, size_t i) {
  return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
         static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
         static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

}  // namespace

std::string without_controls(std::string_view text, bool keep_tab) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if ((c < 32 && !(c == '\t' && keep_tab)) || c == 127) {
      append_hex(out, c);
    } else if (is_c1_in_utf8(text, i)) {
      append_hex(out, c);
      // The increment consumes the second byte of the pair; otherwise the next round would copy it
      // raw.
      append_hex(out, static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string quoted(std::string_view text, size_t limit) {
  std::string out = "\"";
  // The cast keeps bytes above 127 from turning negative where char is signed.
  for (char c : text.substr(0, limit)) append_escaped(out, static_cast<unsigned char>(c));
  out += '"';
  // `limit` counts bytes of `text`, not the longer escaped output.
  if (text.size() > limit) out += "...";
  return out;
}

}  // namespace vxt
