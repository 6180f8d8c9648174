#include "run/pass_two.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "base/failure.h"
#include "base/line_control.h"
#include "base/line_reader.h"
#include "base/std_compat.h"

namespace vxt {
namespace {

// The rest of the work file after bytes that were already read: those bytes first.
class RestOfFile : public ByteSource {
 public:
  RestOfFile(const char* held, size_t size, ByteSource& file)
      : held_(held), left_(size), file_(file) {}
  size_t read(char* data, size_t size) override {
    if (left_ == 0) return file_.read(data, size);
    size_t n = std::min(size, left_);
    std::memcpy(data, held_, n);
    held_ += n;
    left_ -= n;
    return n;
  }

 private:
  const char* held_;
  size_t left_;
  ByteSource& file_;
};

// Counts the copied lines; a star is due after every interval-th.
class StarCounter {
 public:
  explicit StarCounter(const Stars& stars) : stars_(stars), until_star_(stars.interval) {}
  /// Counts a copied line; true when a star is due after it.
  bool line_copied() {
    ++copied_;
    if (--until_star_ != 0) return false;
    until_star_ = stars_.interval;
    return true;
  }
  /// Counts `n` copied lines and shows the stars due among them.
  void lines_copied(long long n, LineWriter& out) {
    while (n >= until_star_) {
      n -= until_star_;
      copied_ += until_star_;
      until_star_ = stars_.interval;
      star(out);
    }
    copied_ += n;
    until_star_ -= n;
  }
  /// The lines still to be copied until the next star is due.
  long long until_star() const { return until_star_; }
  /// Whether the picture text goes where the stars go, so that each star must follow the text
  /// of its line.
  bool beside_text() const { return stars_.to_console && !stars_.quiet; }
  /// Shows a star; on the console it stands where the picture text has got to.
  void star(LineWriter& out) {
    if (stars_.quiet) return;
    if (stars_.to_console) out.flush();
    stars_.console.write("*");
  }
  /// The lines counted so far.
  long long copied() const { return copied_; }

 private:
  const Stars& stars_;
  long long copied_ = 0;
  long long until_star_;
};

// Line by line by the reading rules, from the start of a line to the end of the work file.
void copy_lines(ByteSource& work, LineWriter& out, StarCounter& stars) {
  LineReader lines(work);
  // After the first line the loop ends where nothing is left to read; the first is read
  // whatever the file holds.
  if (stars.copied() > 0 && lines.at_end()) return;
  std::string line;
  do {
    lines.read_text_line(line);
    out.line(line);
    if (stars.line_copied()) stars.star(out);
  } while (!lines.at_end());
}

// A buffer of `size` bytes that starts with the `held` bytes of `old`. It is not zero-filled,
// so that a long line costs the memory of its own bytes only.
std::unique_ptr<char[]> grown(const std::unique_ptr<char[]>& old, size_t held, size_t size) {
  auto bigger = make_unique_for_overwrite<char[]>(size);
  std::memcpy(bigger.get(), old.get(), held);
  return bigger;
}

// The LFs in [p, end). Counted in sixteen byte counters, one for each place in a group of
// sixteen bytes, over runs of 255 groups, which the compiler turns into one comparison and one
// subtraction of sixteen bytes at once; the counters are added up once a run. Gain: 2 % fewer
// instructions converting a mixed drawing than adding up after every 255 bytes (callgrind).
long long count_line_feeds(const char* p, const char* end) {
  constexpr size_t kGroup = 16;
  long long total = 0;
  while (static_cast<size_t>(end - p) >= kGroup) {
    size_t groups = std::min<size_t>(static_cast<size_t>(end - p) / kGroup, 255);
    std::array<unsigned char, kGroup> counters{};
    for (size_t g = 0; g < groups; ++g, p += kGroup)
      for (size_t k = 0; k < kGroup; ++k)
        counters[k] = static_cast<unsigned char>(counters[k] + (p[k] == '\n'));
    for (unsigned char counter : counters) total += counter;
  }
  for (; p < end; ++p) total += *p == '\n';
  return total;
}

// The block [p, end) that holds `lines` LFs, where the stars go with the picture text: the text
// up to the end of each line that a star is due after, then the star, then the rest. Only a
// block that holds a due star is searched, some 80 in a whole picture.
void copy_beside_stars(const char* p, const char* end, long long lines, LineWriter& out,
                       StarCounter& stars) {
  while (lines >= stars.until_star()) {
    const char* line_end = p;
    for (long long n = stars.until_star(); n > 0; --n) {
      const void* lf = std::memchr(line_end, '\n', static_cast<size_t>(end - line_end));
      line_end = static_cast<const char*>(lf) + 1;
    }
    out.put(std::string_view(p, static_cast<size_t>(line_end - p)));
    lines -= stars.until_star();
    stars.lines_copied(stars.until_star(), out);
    p = line_end;
  }
  out.put(std::string_view(p, static_cast<size_t>(end - p)));
  stars.lines_copied(lines, out);
}

// Where pass 1 proved the lines plain, reading them with read_text_line and writing each with
// CR LF gives back the bytes as they are, and each LF ends a line: the blocks are copied whole
// and only their LFs are counted, for the stars. Where the picture goes to the console (standard
// output that is a file or a pipe), each star still follows the text of its line.
// Returns false, having read nothing, for an empty work file, which is left to copy_lines.
// Gain: 7 % fewer instructions converting a mixed drawing than the scan of pass_two (callgrind);
// on standard output that is a file or a pipe, with the room and the pipe size that the
// console output asks for, `> file` 0.76-0.91x and `| cat` 0.69-0.89x of the time of that scan
// (hyperfine, 100 MB mixed drawing, two runs on a busy machine).
bool copy_plain_blocks(ByteSource& work, LineWriter& out, StarCounter& stars, size_t block_size) {
  auto buffer = make_unique_for_overwrite<char[]>(block_size);
  bool copied = false;
  for (;;) {
    size_t got = work.read(buffer.get(), block_size);
    if (got == 0) return copied;
    copied = true;
    const char* end = buffer.get() + got;
    long long lines = count_line_feeds(buffer.get(), end);
    if (stars.beside_text()) {
      copy_beside_stars(buffer.get(), end, lines, out, stars);
      continue;
    }
    out.put(std::string_view(buffer.get(), got));
    stars.lines_copied(lines, out);
  }
}

class NullSink : public ByteSink {
 public:
  void write(const char*, size_t) override {}
};

}  // namespace

void show_stars(const Stars& shown, long long lines) {
  StarCounter stars(shown);
  NullSink nothing;
  LineWriter out(nothing);
  stars.lines_copied(lines, out);
}

// Pass 2. Every line that the handlers wrote ends with CR LF; as long as the text holds no
// other CR, LF, NUL or Ctrl-Z, reading it line by line and writing each line with CR LF gives
// back the same bytes. So the work file is copied in blocks as it is, counting the line ends
// for the stars, and only from the start of a line that holds such a byte is it read line by
// line. A line is held until its end has been seen, so that the switch is made at its start.
// Gain: 11 % fewer instructions converting a mixed drawing than copy_lines alone (callgrind).
long long pass_two(ByteSource& work, LineWriter& out, const Stars& shown, WorkLines lines,
                   size_t block_size) {
  StarCounter stars(shown);
  const bool to_console = shown.to_console;
  if (lines == WorkLines::plain && copy_plain_blocks(work, out, stars, block_size))
    return stars.copied();
  size_t size = block_size;
  auto buffer = make_unique_for_overwrite<char[]>(size);
  size_t held = 0;     // bytes of an unfinished line at the buffer's start
  size_t checked = 0;  // of those, the ones already known to be plain text
  for (;;) {
    if (held == size) buffer = grown(buffer, held, size *= 2);
    size_t got = work.read(buffer.get() + held, size - held);
    if (got == 0) break;
    const char* end = buffer.get() + held + got;
    const char* unwritten = buffer.get();
    const char* line_start = buffer.get();
    const char* p = buffer.get() + checked;
    bool plain = true;
    for (;;) {
      p = find_line_control(p, end);
      // A CR as the last byte read may have its LF in the next block.
      if (p == end || (*p == '\r' && p + 1 == end)) break;
      if (*p != '\r' || p[1] != '\n') {
        plain = false;
        break;
      }
      p += 2;
      line_start = p;
      if (stars.line_copied()) {
        if (to_console) {
          out.put(std::string_view(unwritten, static_cast<size_t>(p - unwritten)));
          unwritten = p;
        }
        stars.star(out);
      }
    }
    out.put(std::string_view(unwritten, static_cast<size_t>(line_start - unwritten)));
    if (!plain) {
      RestOfFile rest(line_start, static_cast<size_t>(end - line_start), work);
      copy_lines(rest, out, stars);
      return stars.copied();
    }
    held = static_cast<size_t>(end - line_start);
    checked = static_cast<size_t>(p - line_start);
    std::memmove(buffer.get(), line_start, held);
  }
  // An unfinished last line, or an empty work file, is left to the reading rules.
  if (held > 0 || stars.copied() == 0) {
    RestOfFile rest(buffer.get(), held, work);
    copy_lines(rest, out, stars);
  }
  return stars.copied();
}

}  // namespace vxt
