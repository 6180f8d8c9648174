/*
 * Turns terminal input bytes into key strings and picks cursor reports out of collected text.
 * decode_key gets a byte already read and asks `next` for more only after an ESC, where the second
 * byte chooses between the two sequence forms. take_cursor_report waits for nothing and works only
 * on the string it is given.
 */
#include "platform/terminal/terminal_keys.h"

#include "base/text_rules.h"

namespace vxt {
namespace {

constexpr unsigned char kEscape = 27;
// The length is given because the text starts with a zero byte, which would otherwise end it at
// once.
const std::string kLeftArrow("\0K", 2);
const std::string kRightArrow("\0M", 2);
const std::string kDelete("\0S", 2);

// CSI: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
std::string decode_csi(const NextByte& next) {
  std::string parameters;
  for (;;) {
    std::optional<unsigned char> byte = next(kSequenceByteTimeoutMs);
    if (!byte) return "";
    if (*byte >= 0x40 && *byte <= 0x7E) {
      // Arrows count only without parameters: ESC [ 1 ; 5 D is read to its final D and then
      // ignored, so none of its bytes turn up as keys.
      if (parameters.empty() && *byte == 'D') return kLeftArrow;
      if (parameters.empty() && *byte == 'C') return kRightArrow;
      if (parameters == "3" && *byte == '~') return kDelete;
      return "";
    }
    if (*byte < 0x20 || *byte > 0x3F) return "";
    parameters += static_cast<char>(*byte);
  }
}

std::string decode_ss3(const NextByte& next) {
  std::optional<unsigned char> byte = next(kSequenceByteTimeoutMs);
  // A timeout leaves `byte` empty, which equals neither letter.
  if (byte == 'D') return kLeftArrow;
  if (byte == 'C') return kRightArrow;
  return "";
}

std::string decode_escape(const NextByte& next) {
  std::optional<unsigned char> byte = next(kSequenceByteTimeoutMs);
  if (!byte) return std::string(1, static_cast<char>(kEscape));
  if (*byte == '[') return decode_csi(next);
  if (*byte == 'O') return decode_ss3(next);
  return "";
}

// Rows and columns have at most four digits; a longer run is not a report.
constexpr size_t kReportDigits = 4;

size_t digits_from(const std::string& text, size_t pos) {
  size_t end = pos;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end - pos <= kReportDigits ? end - pos : 0;
}

}  // namespace

std::string decode_key(unsigned char first, const NextByte& next) {
  if (first == kEscape) return decode_escape(next);
  if (first == 127) return "\b";
  // Keys piped in from a file end their lines with a line feed.
  if (first == '\n') return "\r";
  return std::string(1, static_cast<char>(first));
}

std::optional<CursorPosition> take_cursor_report(std::string& input) {
  // In "a", ESC, "[12;40Rb" the start is 1, the semicolon 5 and the end 8, so eight bytes go and
  // "ab" stays. A failed match moves on to the next ESC [ and leaves `input` unchanged.
  for (size_t start = input.find("\x1b["); start != std::string::npos;
       start = input.find("\x1b[", start + 1)) {
    size_t row_digits = digits_from(input, start + 2);
    size_t semicolon = start + 2 + row_digits;
    if (row_digits == 0 || semicolon >= input.size() || input[semicolon] != ';') continue;
    size_t column_digits = digits_from(input, semicolon + 1);
    size_t end = semicolon + 1 + column_digits;
    if (column_digits == 0 || end >= input.size() || input[end] != 'R') continue;
    CursorPosition position{std::stoi(input.substr(start + 2, row_digits)),
                            std::stoi(input.substr(semicolon + 1, column_digits))};
    input.erase(start, end + 1 - start);
    return position;
  }
  return std::nullopt;
}

}  // namespace vxt
