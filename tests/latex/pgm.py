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
    python3 pgm.py apart CELL A.pgm B.pgm
        "a b": the number of squares of CELL pixels with ink (a twentieth
        of the square dark, or more) in A where B has none (not a two
        hundredth) in that square and the eight around it, and the same
        the other way: parts of a drawing that one page shows and the
        other lacks, whatever small shifts of dashes and antialiasing
        tell the two apart; the pages must be of one size
    python3 pgm.py png IMAGE.png PAGE.pgm
        the PNG image (8 bits a sample, not interlaced) as a grey map, a
        transparent one laid on white
"""
import functools
import struct
import sys
import zlib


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


def cell_ink(img, cell):
    """The darkness (0 to 1) of every square of cell pixels, by rows."""
    w, h, px = img
    nx, ny = (w + cell - 1) // cell, (h + cell - 1) // cell
    dark = [0] * (nx * ny)
    for y in range(h):
        row = (y // cell) * nx
        for x, v in enumerate(px[y * w:(y + 1) * w]):
            dark[row + x // cell] += 255 - v
    return nx, ny, [d / 255 / (cell * cell) for d in dark]


def crop(img, w, h):
    """img cut to at most w by h pixels from its top left corner."""
    iw, ih, px = img
    w, h = min(iw, w), min(ih, h)
    if (w, h) == (iw, ih):
        return img
    return w, h, b''.join(bytes(px[y * iw:y * iw + w]) for y in range(h))


def apart(a, b, cell):
    """(a, b): the squares inked in one page that the other leaves white
    in the square and around it."""
    # Pages fitted to their ink by two engines may differ by a row or a
    # column of pixels (an edge rounded the other way): both are taken
    # over the area they share. More than that is a page of another size.
    if abs(a[0] - b[0]) > 2 or abs(a[1] - b[1]) > 2:
        raise ValueError(f"sizes differ: {a[0]}x{a[1]} and {b[0]}x{b[1]}")
    a, b = crop(a, b[0], b[1]), crop(b, a[0], a[1])
    nx, ny, da = cell_ink(a, cell)
    _, _, db = cell_ink(b, cell)

    def lacking(p, q):
        return sum(1 for j in range(ny) for i in range(nx)
                   if p[j * nx + i] >= 0.05 and
                   all(q[y * nx + x] < 0.005 for y in range(max(0, j - 1), min(ny, j + 2))
                       for x in range(max(0, i - 1), min(nx, i + 2))))
    return lacking(da, db), lacking(db, da)


def from_png(path):
    """(width, height, pixels) of a PNG image, in grey on white."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f"{path}: not a PNG image")
    pos, idat = 8, b''
    while pos < len(data):
        size, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b'IHDR':
            w, h, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        pos += 12 + size
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour)
    if depth != 8 or interlace or channels is None:
        raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}")
    raw, stride = zlib.decompress(idat), w * channels
    prev, out = bytearray(stride), bytearray()
    for y in range(h):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(w):
            px = line[x * channels:(x + 1) * channels]
            grey = px[0] if channels <= 2 else (299 * px[0] + 587 * px[1] + 114 * px[2]) // 1000
            alpha = px[-1] if channels in (2, 4) else 255
            out.append((grey * alpha + 255 * (255 - alpha)) // 255)
        prev = line
    return w, h, bytes(out)


def read(path):
    """A page by the kind of its file."""
    return from_png(path) if path.endswith('.png') else load(path)


def masks(img, width, height, threshold=128):
    """The ink of the first rows and columns of img, a bit mask a row."""
    w, _, px = img
    out = []
    for y in range(height):
        row = px[y * w:y * w + width]
        bits = 0
        for x, v in enumerate(row):
            if v < threshold:
                bits |= 1 << x
        out.append(bits)
    return out


def grown(rows, r):
    """The masks widened by r pixels every way (a square around each)."""
    wide = []
    for bits in rows:
        g = bits
        for d in range(1, r + 1):
            g |= bits << d | bits >> d
        wide.append(g)
    return [0 if not wide else
            functools.reduce(lambda p, q: p | q, wide[max(0, y - r):y + r + 1])
            for y in range(len(wide))]


def away(a, b, r):
    """(a, b): the share in per cent of each page's ink farther than r
    pixels from the other's."""
    width, height = min(a[0], b[0]), min(a[1], b[1])
    ma, mb = masks(a, width, height), masks(b, width, height)

    def share(p, q):
        total = sum(bin(bits).count('1') for bits in p)
        near = grown(q, r)
        far = sum(bin(bits & ~g).count('1') for bits, g in zip(p, near))
        return 100.0 * far / total if total else 0.0
    return share(ma, mb), share(mb, ma)


def across(img, x0, x1, y0, y1):
    """The mean over columns x0..x1 of the darkness summed over rows y0..y1."""
    w, _, px = img
    sums = [sum(255 - px[y * w + x] for y in range(y0, y1 + 1)) / 255 for x in range(x0, x1 + 1)]
    return sum(sums) / len(sums)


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
    elif len(args) == 4 and args[0] == 'away':
        print('%.3f %.3f' % away(read(args[2]), read(args[3]), int(args[1])))
    elif len(args) == 6 and args[0] == 'across':
        print('%.2f' % across(read(args[5]), *[int(v) for v in args[1:5]]))
    elif len(args) == 4 and args[0] == 'apart':
        print(*apart(load(args[2]), load(args[3]), int(args[1])))
    elif len(args) == 3 and args[0] == 'png':
        w, h, px = from_png(args[1])
        open(args[2], 'wb').write(b'P5\n%d %d\n255\n' % (w, h) + px)
    else:
        sys.exit('usage: pgm.py ink PAGE.pgm... | sample X Y R PAGE.pgm | compare CELL A.pgm B.pgm'
                 ' | apart CELL A.pgm B.pgm | png IMAGE.png PAGE.pgm')
