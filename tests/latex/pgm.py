"""Measures on raw grey maps (P5) as Ghostscript's pgmraw device writes
them: 0 is black, 255 white.

As a program:
    python3 pgm.py ink PAGE.pgm...
prints for each page "count x0 y0 x1 y1": the number of pixels darker
than 128 and their box (pixels from the top left), or "0" for no ink.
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


if __name__ == '__main__':
    if len(sys.argv) < 3 or sys.argv[1] != 'ink':
        sys.exit('usage: pgm.py ink PAGE.pgm...')
    for path in sys.argv[2:]:
        n, box = ink(load(path))
        print(n if box is None else f"{n} {box[0]} {box[1]} {box[2]} {box[3]}")
