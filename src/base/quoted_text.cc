#include "base/quoted_text.h"

namespace vxt {
namespace {

void append_escaped(std::string& out, unsigned char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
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
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

}  // namespace

std::string quoted(std::string_view text, size_t limit) {
  std::string out = "\"";
  for (char c : text.substr(0, limit)) append_escaped(out, static_cast<unsigned char>(c));
  out += '"';
  if (text.size() > limit) out += "...";
  return out;
}

}  // namespace vxt
