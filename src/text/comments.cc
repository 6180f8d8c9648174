#include "text/comments.h"

#include <string_view>

#include "base/quoted_text.h"
#include "text/characters.h"
#include "text/kanji_encoding.h"
#include "text/string_checks.h"

namespace vxt {
namespace {

// The record as its comment shows it: letter, count and tail text. With --kanji the text is
// decoded as a string's is, so that the whole picture is UTF-8. Returns how many byte sequences
// were not valid in the encoding, and the first of them.
template <typename Put>
int put_record_text(const ConverterState& state, Put put, std::string_view& first_invalid) {
  const InputRecord& record = state.record;
  if (state.options.encoding == KanjiEncoding::none) {
    put(record.command_letter);
    put(",");
    put(record.count_text);
    put(",");
    put(record.tail_text);
    return 0;
  }
  // The letter too: a byte above 127 there is a character (or U+FFFD) like any other.
  int invalid = 0;
  auto put_decoded = [&](std::string_view text) {
    std::string_view first;
    int n = put_as_utf8(text, state.options.encoding, put, first);
    if (invalid == 0) first_invalid = first;
    invalid += n;
  };
  put_decoded(record.command_letter);
  put(",");
  put_decoded(record.count_text);
  put(",");
  put_decoded(record.tail_text);
  return invalid;
}

}  // namespace

void copy_as_comment(ConverterState& state) {
  const InputRecord& record = state.record;
  std::string_view first_invalid;
  if (record.command_letter == "%" && !state.options.quiet) {
    // In pieces, so that a long comment is shown without a copy of it.
    MessageSink& console = *state.console;
    put_record_text(
        state, [&](std::string_view piece) { write_shown(console, piece); }, first_invalid);
    console.line_end();
  }
  LineWriter& work = *state.work;
  if (record.command_letter != "%") work.put('%');
  int invalid = put_record_text(
      state, [&](std::string_view piece) { work.put(piece); }, first_invalid);
  work.end_line();
  warn_invalid_bytes(state, invalid, first_invalid,
                     {record.command_letter, record.count_text, record.tail_text});
  ++state.line_tally;
}

}  // namespace vxt
