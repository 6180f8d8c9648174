#!/usr/bin/env python3
"""Writes deterministic VXT drawings for the benchmark.

  gen_vxt.py mixed --bytes N OUT      a drawing of every record letter, about N bytes
  gen_vxt.py lines --segments N OUT   only L records, N of them
  gen_vxt.py fig --segments N OUT     the same N segments as a FIG 3.2 file (2-point polylines)
  gen_vxt.py strings --bytes N OUT   mostly S and K strings (ASCII and Shift_JIS), about N bytes
  gen_vxt.py one OUT                  a single L record

The same arguments always give the same bytes: the numbers come from a fixed xorshift
generator, never from the platform's random module.
"""

import sys

HEADER = b" Vextal VXT file\r\n"
# Coordinates stay well inside 16 bits even after the origin is added.
COORD_MAX = 20000
ORIGIN_MAX = 500


class Numbers:
    """xorshift64*: small, fast enough, and the same on every machine."""

    def __init__(self, seed):
        self.state = seed or 1

    def next(self):
        x = self.state
        x ^= (x >> 12)
        x ^= (x << 25) & 0xFFFFFFFFFFFFFFFF
        x ^= (x >> 27)
        self.state = x
        return ((x * 0x2545F4914F6CDD1D) & 0xFFFFFFFFFFFFFFFF) >> 32

    def below(self, n):
        return self.next() % n

    def coord(self):
        return self.next() % (COORD_MAX + 1)


def record(letter, values):
    return "%s,%d,%s\r\n" % (letter, len(values), "".join("%d," % v for v in values))


def text_record(letter, text):
    return "%s,0,%s,\r\n" % (letter, text)


# Printable text with the characters that need escaping, blanks and commas among them.
WORDS = ["Pressure", "Time (s)", "x^2 + y_1", "100%", "$cost", "a&b", "#3", "{set}", "~tilde",
         "back\\slash", "a, b, c", "Temp.", "Legend", "Q", "flow rate [l/min]", "<a|b>"]
# Two-byte Japanese characters: hiragana and kanji in the common encoding of such files.
KANJI = [b"\x82\xa0", b"\x82\xa2", b"\x82\xa4", b"\x8a\xbf", b"\x8e\x9a", b"\x90\x94", b"\x93\xfa",
         b"\x96\x7b"]


def mixed_group(rng):
    """One short run of records; the letters appear in roughly the shares of a real chart."""
    k = rng.below(100)
    out = []
    if k < 30:
        out.append(record("L", [rng.coord(), rng.coord(), rng.coord(), rng.coord()]))
    elif k < 38:
        n = 2 + rng.below(20)
        pts = []
        for _ in range(n):
            pts += [rng.coord(), rng.coord()]
        out.append(record("D", [n, rng.below(2)] + pts))
    elif k < 43:
        out.append(record("B", [rng.coord(), rng.coord(), rng.coord(), rng.coord(), rng.below(2)]))
    elif k < 48:
        r = 10 + rng.below(500)
        out.append(record("C", [r + rng.below(COORD_MAX - 2 * r), r + rng.below(COORD_MAX - 2 * r),
                                r, rng.below(2)]))
    elif k < 52:
        out.append(record("P", [rng.coord(), rng.coord()]))
    elif k < 60:
        out.append(record("M", [rng.coord(), rng.coord()]))
        for _ in range(1 + rng.below(4)):
            out.append(record("T", [rng.coord(), rng.coord()]))
    elif k < 62:
        out.append(record("M", [5000, 5000]))
        out.append(record("N", [rng.below(400) - 200, rng.below(400) - 200]))
        out.append(record("T", [rng.coord(), rng.coord()]))
    elif k < 65:
        out.append(record("A", [rng.below(4), rng.below(80)]))
    elif k < 68:
        out.append(record("O", [rng.below(8)]))
    elif k < 71:
        out.append(record("F", [rng.below(4), rng.below(4), 8 + rng.below(18), 0, 0,
                                1 if rng.below(4) == 0 else 0]))
    elif k < 84:
        out.append(record("M", [rng.below(15000), 1000 + rng.below(18000)]))
        out.append(text_record("S", WORDS[rng.below(len(WORDS))]))
    elif k < 88:
        out.append(record("M", [rng.below(15000), 1000 + rng.below(18000)]))
        n = 1 + rng.below(6)
        text = b"".join(KANJI[rng.below(len(KANJI))] for _ in range(n)).decode("latin-1")
        out.append(text_record("K", text))
    elif k < 92:
        # A legend's arrow head: armed by the comment, then M and two T; a plain comment
        # disarms it again.
        x, y = 1000 + rng.below(18000), 1000 + rng.below(18000)
        out.append(text_record("Q", "Legend(Arrow)"))
        out.append(record("M", [x, y]))
        out.append(record("T", [x + 100, y + 40]))
        out.append(record("T", [x + 100, y - 40]))
        out.append(record("X", [rng.below(100), rng.below(100)]))
    elif k < 93:
        out.append(record("V", [rng.below(ORIGIN_MAX), rng.below(ORIGIN_MAX)]))
    elif k < 99:
        out.append(text_record("Z", "Axis %d" % rng.below(10)))
    else:
        # "%" records are also echoed on the console, so they stay rare.
        out.append(text_record("%", "note %d" % rng.below(1000)))
    return "".join(out)


def write_mixed(path, size):
    # A drawing starts with a font and attributes, as the plotting program writes it.
    write_groups(path, size, 0x5EED0001, b"benchmark: mixed drawing\r\n",
                 record("F", [0, 0, 10, 0, 0, 0]) + record("A", [0, 10]) + record("O", [0]),
                 mixed_group)


def strings_group(rng):
    """A pen move and a string; now and then a font, a quarter of them vertical."""
    out = []
    if rng.below(16) == 0:
        out.append(record("F", [rng.below(4), rng.below(4), 8 + rng.below(18), 0, 0,
                                1 if rng.below(4) == 0 else 0]))
    out.append(record("M", [rng.below(15000), 1000 + rng.below(18000)]))
    k = rng.below(10)
    if k < 6:
        n = 1 + rng.below(3)
        text = " ".join(WORDS[rng.below(len(WORDS))] for _ in range(n))
        out.append(text_record("S", text))
    elif k < 8:
        # ASCII and Japanese in one string.
        text = WORDS[rng.below(len(WORDS))] + b"".join(
            KANJI[rng.below(len(KANJI))] for _ in range(1 + rng.below(8))).decode("latin-1")
        out.append(text_record("S", text))
    else:
        n = 1 + rng.below(10)
        text = b"".join(KANJI[rng.below(len(KANJI))] for _ in range(n)).decode("latin-1")
        out.append(text_record("K", text))
    return "".join(out)


def write_groups(path, size, seed, title, start, group_of):
    rng = Numbers(seed)
    with open(path, "wb") as f:
        f.write(HEADER)
        f.write(title)
        written = 0
        chunk = [start]
        pending = len(start)
        while written + pending < size:
            group = group_of(rng)
            chunk.append(group)
            pending += len(group)
            if pending > 1 << 20:
                f.write("".join(chunk).encode("latin-1"))
                written += pending
                chunk, pending = [], 0
        f.write("".join(chunk).encode("latin-1"))


def write_strings(path, size):
    write_groups(path, size, 0x5EED0003, b"benchmark: strings\r\n",
                 record("F", [0, 0, 10, 0, 0, 0]), strings_group)


def segments(n):
    rng = Numbers(0x5EED0002)
    for _ in range(n):
        yield rng.coord(), rng.coord(), rng.coord(), rng.coord()


def write_lines(path, n):
    with open(path, "wb") as f:
        f.write(HEADER)
        f.write(b"benchmark: lines only\r\n")
        chunk = []
        for s in segments(n):
            chunk.append("L,4,%d,%d,%d,%d,\r\n" % s)
            if len(chunk) == 65536:
                f.write("".join(chunk).encode("ascii"))
                chunk = []
        f.write("".join(chunk).encode("ascii"))


def write_fig(path, n):
    # The same segments as open 2-point polylines, in FIG units of 1/1200 inch; a VXT unit
    # is 0.01 mm, so the drawing is laid out at the same physical size.
    with open(path, "w") as f:
        f.write("#FIG 3.2\nLandscape\nCenter\nMetric\nA4\n100.00\nSingle\n-2\n1200 2\n")
        chunk = []
        for x1, y1, x2, y2 in segments(n):
            chunk.append("2 1 0 1 0 7 50 -1 -1 0.000 0 0 -1 0 0 2\n\t %d %d %d %d\n"
                         % (x1 * 120 // 254, y1 * 120 // 254, x2 * 120 // 254, y2 * 120 // 254))
            if len(chunk) == 65536:
                f.write("".join(chunk))
                chunk = []
        f.write("".join(chunk))


def write_one(path):
    with open(path, "wb") as f:
        f.write(HEADER)
        f.write(b"benchmark: one record\r\n")
        f.write(b"L,4,100,200,300,400,\r\n")


def main(argv):
    usage = "usage: gen_vxt.py mixed|strings --bytes N OUT | lines|fig --segments N OUT | one OUT"
    if len(argv) == 2 and argv[0] == "one":
        write_one(argv[1])
        return 0
    if len(argv) != 4:
        print(usage, file=sys.stderr)
        return 2
    kind, flag, count, path = argv
    n = int(count)
    if kind == "mixed" and flag == "--bytes":
        write_mixed(path, n)
    elif kind == "strings" and flag == "--bytes":
        write_strings(path, n)
    elif kind == "lines" and flag == "--segments":
        write_lines(path, n)
    elif kind == "fig" and flag == "--segments":
        write_fig(path, n)
    else:
        print(usage, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
