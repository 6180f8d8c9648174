#include "run/picture_head.h"

#include <cstdint>

#include "base/numeric.h"

namespace vxt {
namespace {

class TextSink : public ByteSink {
 public:
  void write(const char* data, size_t size) override { text.append(data, size); }
  std::string text;
};

void write_head(int16_t width, int16_t height, int16_t xmin, int16_t ymin, LineWriter& out) {
  out.line("% Output of vxtcon(v)");
  out.put("%  horizontal:").put(size_text(width)).line("mm");
  out.put("%  vertical  :").put(size_text(height)).line("mm");
  out.line("\\unitlength=.01mm");
  out.put("\\begin{picture}(").put_int(width).put(',').put_int(height).put(")(");
  out.put_int(xmin).put(',').put_int(ymin).line(")");
  out.line("%");
}

int16_t width_of(const BoundingBox& box) { return sub16(box.xmax, box.xmin); }
int16_t height_of(const BoundingBox& box) { return sub16(box.ymax, box.ymin); }

bool on_grid(const BoundingBox& box, int grid) {
  return box.xmin % grid == 0 && box.xmax % grid == 0 && box.ymin % grid == 0 &&
         box.ymax % grid == 0;
}

// A size whose last two digits have the form that a size on `grid` most likely has: a
// multiple of the grid but not of ten grids, unless the grid is 1 mm. Moving by one grid from a
// multiple of ten grids changes no other digit.
int16_t likely_size(int16_t size, int grid) {
  if (grid == 100 || size % (grid * 10) != 0) return size;
  return static_cast<int16_t>(size < 0 ? size - grid : size + grid);
}

}  // namespace

void write_head(const BoundingBox& box, LineWriter& out) {
  write_head(width_of(box), height_of(box), box.xmin, box.ymin, out);
}

std::string head_text(const BoundingBox& box) {
  TextSink sink;
  {
    LineWriter out(sink);
    write_head(box, out);
    out.flush();
  }
  return std::move(sink.text);
}

size_t likely_head_size(const BoundingBox& so_far) {
  int grid = on_grid(so_far, 100) ? 100 : on_grid(so_far, 10) ? 10 : 1;
  TextSink sink;
  LineWriter out(sink);
  write_head(likely_size(width_of(so_far), grid), likely_size(height_of(so_far), grid), so_far.xmin,
             so_far.ymin, out);
  return out.bytes_written();
}

void GapForHead::write(const char* data, size_t size) {
  file_.leave_gap(ended_ ? head_text(box_).size() : likely_head_size(box_));
  file_.write(data, size);
}

}  // namespace vxt
