#pragma once

#include <cstddef>
#include <string>

#include "base/bounding_box.h"
#include "base/byte_sink.h"
#include "base/line_writer.h"
#include "platform/placement/file_system.h"

namespace vxt {

/// The lines before the work lines: the picture's size in mm, the unit and the picture's frame.
void write_head(const BoundingBox& box, LineWriter& out);

/// The same lines as one text.
std::string head_text(const BoundingBox& box);

/// The length the head most likely has when pass 1 ends, from the bounding box so far. The
/// numbers keep their digits; the width and the height keep their last digits where all four
/// bounds so far lie on a grid of 1 mm or 0.1 mm (the drawing is taken to stay on it), and
/// otherwise are taken to end in a digit other than 0, as nine in ten do, so that their size
/// in mm shows two decimals.
size_t likely_head_size(const BoundingBox& so_far);

/// The sink of pass 1 over a work file: before each write it tells the file the gap to leave
/// for the head (WorkFile::leave_gap), of the head's length where pass 1 has ended, else of its
/// likely length from the box so far.
class GapForHead : public ByteSink {
 public:
  GapForHead(WorkFile& file, const BoundingBox& box) : file_(file), box_(box) {}
  void write(const char* data, size_t size) override;
  /// The box is the picture's from now on.
  void pass_one_ended() { ended_ = true; }

 private:
  WorkFile& file_;
  const BoundingBox& box_;
  bool ended_ = false;
};

}  // namespace vxt
