#pragma once

#include "base/byte_sink.h"
#include "base/converter_state.h"
#include "base/message_sink.h"

namespace vxt {

/// The survey of every text that --kanji decodes (S and K strings, and the records copied as
/// comments), read from the whole file with LineReader's read_first_line and read_text_line
/// and split as read_record splits them. Holds one line at a time. Empty when the file is not
/// a VXT file: the conversion says so.
TextSurvey survey_file_texts(ByteSource& input);

/// With --kanji=auto, reads the texts of the input and sets the encoding that they read in,
/// saying which in a line of ours; the input is at its start again afterwards. Ends the run
/// with exit status 2 before anything is written when they read in two encodings alike, in
/// none, or when the input cannot be read twice.
void settle_automatic_encoding(ConverterState& state, ByteSource& input, MessageSink& console);

}  // namespace vxt
