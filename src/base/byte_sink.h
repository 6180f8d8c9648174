#pragma once

#include <cstddef>

namespace vxt {

/// Where written bytes go: a file, the console, or a string in tests.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  /// Writes all `size` bytes or ends the run with the file system's failure.
  virtual void write(const char* data, size_t size) = 0;
};

/// Where read bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  /// Reads up to `size` bytes; 0 only at the end. Ends the run on a read error.
  virtual size_t read(char* data, size_t size) = 0;
  /// Goes back to the first byte; false when the source cannot (a pipe, say).
  virtual bool rewind() { return false; }
};

}  // namespace vxt
