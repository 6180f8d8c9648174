#pragma once

#include <string>

namespace vxt {

/// A name of 16 bytes for a temporary beside the output (".vxtconv-" and seven letters); it
/// never depends on the output's name, so that every name the system accepts works.
std::string temporary_name();

/// The temporary name, in the open directory `dir_fd`, that an ending signal removes; it must
/// be shorter than 64 bytes. Call with the ending signals held.
void remove_on_signal(int dir_fd, const char* name);

/// No name to remove any more. Call with the ending signals held.
void keep_on_signal();

}  // namespace vxt
