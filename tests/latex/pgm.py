"""The one image reader of the LaTeX checks: measures on raw grey maps
(P5) as Ghostscript's pgmraw device writes them, 0 black, 255 white.

As a program:
    python3 pgm.py ink PAGE.pgm...
        for each page "count x0 y0 x1 y1": the number of pixels darker
        than 128 and their box (pixels from the top left), or "0" for a
        page without ink
    python3 pgm.py sample X Y R PAGE.pgm
        the mean grey of the (2R+1) x (2R+1) square around pixel (X, Y)
    python3 pgm.py compare CELL A.pgm B.pgm
        "max mean": the largest and the mean difference between the two
        pages of the ink (darkness, 0 for white to 1 for black) that
        squares of CELL pixels hold, as a share of the square; the pages
        must be of one size.  Render with anti-aliasing, so that a line or
        a glyph counts the same wherever it falls on the pixels.
"""
import sys


def load(path):
    """(width, height, pixels) of a P5 file."""
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:  # P5 width height maxval, comments between
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
        elif data[pos:pos + 1].isspace():
            pos += 1
        else:
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos + 1:pos + 1 + w * h]


def ink(img, threshold=128):
    """(count, (x0, y0, x1, y1)) of the dark pixels; the box is None
    without ink."""
    w, h, px = img
    count, box = 0, None
    for y in range(h):
        row = px[y * w:(y + 1) * w]
        dark = [x for x, v in enumerate(row) if v < threshold]
        if not dark:
            continue
        count += len(dark)
        x0, x1 = dark[0], dark[-1]
        if box is None:
            box = [x0, y, x1, y]
        else:
            box = [min(box[0], x0), box[1], max(box[2], x1), y]
    return count, box


def runs(img, y, spread=1, threshold=128):
    """[start, end) in pixels of the ink along row y, counting a pixel as
    ink when any of the rows y - spread .. y + spread is dark there."""
    w, h, px = img
    out, begin = [], None
    for x in range(w):
        dark = any(px[(y + d) * w + x] < threshold for d in range(-spread, spread + 1))
        if dark and begin is None:
            begin = x
        if not dark and begin is not None:
            out.append((begin, x))
            begin = None
    if begin is not None:
        out.append((begin, w))
    return out


def sample(img, x, y, r):
    """The mean grey of the square of pixels within r of (x, y)."""
    w, h, px = img
    vals = [px[j * w + i] for j in range(max(0, y - r), min(h, y + r + 1))
            for i in range(max(0, x - r), min(w, x + r + 1))]
    if not vals:
        raise ValueError(f"no pixel at {x},{y}")
    return sum(vals) / len(vals)


def compare(a, b, cell):
    """(max, mean) difference of the ink held by squares of cell pixels."""
    (w, h, pa), (w2, h2, pb) = a, b
    if (w, h) != (w2, h2):
        raise ValueError(f"sizes differ: {w}x{h} and {w2}x{h2}")
    nx, ny = (w + cell - 1) // cell, (h + cell - 1) // cell
    diff = [0.0] * (nx * ny)
    for y in range(h):
        row = (y // cell) * nx
        base = y * w
        for x in range(w):
            d = pa[base + x] - pb[base + x]
            if d:
                diff[row + x // cell] += d
    shares = [abs(d) / 255 / (cell * cell) for d in diff]
    return max(shares), sum(shares) / len(shares)


if __name__ == '__main__':
    args = sys.argv[1:]
    if len(args) >= 2 and args[0] == 'ink':
        for path in args[1:]:
            n, box = ink(load(path))
            print(n if box is None else f"{n} {box[0]} {box[1]} {box[2]} {box[3]}")
    elif len(args) == 5 and args[0] == 'sample':
        print(f"{sample(load(args[4]), int(args[1]), int(args[2]), int(args[3])):.0f}")
    elif len(args) == 4 and args[0] == 'compare':
        m, mean = compare(load(args[2]), load(args[3]), int(args[1]))
        print(f"{m:.3f} {mean:.4f}")
    else:
        sys.exit('usage: pgm.py ink PAGE.pgm... | sample X Y R PAGE.pgm | compare CELL A.pgm B.pgm')
