#pragma once

#include <initializer_list>
#include <string_view>

#include "base/converter_state.h"
#include "text/string_kind.h"

namespace vxt {

/// What the string checks note during pass 1, for warnings given once a run.
struct StringNotes {
  /// Bytes above 127 in the S and K strings without --kanji, for one warning at the end of
  /// pass 1: how the strings read, and which of the two kinds held them.
  TextSurvey unset_text;
  int unset_strings_surveyed = 0;
  bool unset_in_s = false;
  bool unset_in_k = false;
  /// Whether a string that reads as UTF-8 was read in another encoding (warned once).
  bool warned_utf8_text = false;
};

/// Looks at the bytes of an S or K string before it is set: with --kanji, warns of sequences
/// that are not valid in the encoding; without it, notes bytes above 127 for the warning at the
/// end of pass 1 and warns of TeX's special characters in a K string, which are written as
/// they stand.
void check_string_bytes(ConverterState& state, StringKind kind);

/// Warns that `count` byte sequences of the record's `texts`, the first `first`, are not valid
/// in the encoding and are written as U+FFFD; names the encoding that the texts do read in.
void warn_invalid_bytes(ConverterState& state, int count, std::string_view first,
                        std::initializer_list<std::string_view> texts);

/// At the end of pass 1 without --kanji: one warning for the bytes above 127 of all S and K
/// strings, saying how they were set and which --kanji value the text reads in.
void warn_unset_text(const ConverterState& state, const StringNotes& notes);

}  // namespace vxt
