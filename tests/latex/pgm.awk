# Pixel measurements on plain (P2) grey maps as Ghostscript's pgm device
# writes them: 0 is black, the maximum (255) white.
#
#   awk -v mode=sample -v x=X -v y=Y -v r=R -f pgm.awk page.pgm
#       mean grey of the (2R+1) x (2R+1) square around pixel (X, Y),
#       counted from the top left corner
#   awk -v mode=ink -v thr=T -f pgm.awk page.pgm
#       "x0 y0 x1 y1 n": the box of the pixels darker than T and their count
#   awk -v mode=compare -v cell=C -f pgm.awk a.pgm b.pgm
#       "max mean": the largest and the mean difference between the two
#       maps of the ink (darkness, 0 for white to 1 for black) that squares
#       of C pixels hold, as a share of the square; the maps must be of one
#       size.  Render with anti-aliasing, so that a line or a glyph counts
#       the same wherever it falls on the pixels.

function header_done() { return nhead >= 4 }

FNR == 1 { nhead = 0; pos = 0; file++ }
{
  sub(/#.*/, "")
  for (i = 1; i <= NF; i++) {
    if (!header_done()) {
      head[++nhead] = $i
      if (nhead == 2) w[file] = $i
      if (nhead == 3) h[file] = $i
      continue
    }
    v = $i + 0
    px = pos % w[file]; py = int(pos / w[file]); pos++
    if (mode == "sample") {
      if (px >= x - r && px <= x + r && py >= y - r && py <= y + r) { sum += v; cnt++ }
    } else if (mode == "ink") {
      if (v < thr) {
        if (!inked || px < x0) x0 = px
        if (!inked || px > x1) x1 = px
        if (!inked || py < y0) y0 = py
        if (!inked || py > y1) y1 = py
        inked++
      }
    } else if (mode == "compare") {
      ink[file, int(px / cell), int(py / cell)] += (head[4] - v) / head[4]
    }
  }
}

END {
  if (mode == "sample") {
    if (cnt == 0) { print "no pixel at " x "," y > "/dev/stderr"; exit 1 }
    printf "%.0f\n", sum / cnt
  } else if (mode == "ink") {
    if (!inked) print "none"
    else print x0, y0, x1, y1, inked
  } else if (mode == "compare") {
    if (w[1] != w[2] || h[1] != h[2]) {
      print "sizes differ: " w[1] "x" h[1] " and " w[2] "x" h[2] > "/dev/stderr"; exit 1
    }
    nx = int((w[1] + cell - 1) / cell); ny = int((h[1] + cell - 1) / cell)
    max = 0; total = 0
    for (cx = 0; cx < nx; cx++) for (cy = 0; cy < ny; cy++) {
      d = (ink[1, cx, cy] - ink[2, cx, cy]) / (cell * cell)
      if (d < 0) d = -d
      if (d > max) max = d
      total += d
    }
    printf "%.3f %.4f\n", max, total / (nx * ny)
  }
}
