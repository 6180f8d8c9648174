#!/usr/bin/env python3
"""Writes src/text/jis_tables.h, the double-byte tables behind --kanji, from the system's iconv.

Shift_JIS is read as Windows code page 932: JIS X 0208 with the NEC special characters of row
13, the NEC-selected IBM extensions of rows 89 to 92 and the IBM extensions of rows 115 to 119,
in the code page's own mapping; its user-defined rows 95 to 114 map to private use and are
left out. The same rows 1 to 94 serve EUC-JP's two-byte codes. JIS X 0212, EUC-JP's three-byte
codes, is taken from iconv's EUC-JP. The reverse table gives the Shift_JIS code of every
character of the rows, and also of the few that plain Shift_JIS maps elsewhere (U+301C wave
dash and the like), so that their text measures alike whichever mapping made it.

Run from the top of the tree: python3 tools/make_jis_tables.py
"""
import subprocess
from concurrent.futures import ThreadPoolExecutor

CELLS = 94
SJIS_ROWS = 120  # rows reachable from the Shift_JIS lead bytes 0x81..0x9F, 0xE0..0xFC


def decode(data, encoding):
    """The one character that iconv decodes `data` to, or None."""
    done = subprocess.run(["iconv", "-f", encoding, "-t", "UTF-32BE"], input=data,
                          capture_output=True)
    if done.returncode != 0 or len(done.stdout) != 4:
        return None
    code = int.from_bytes(done.stdout, "big")
    # Private use and ASCII are no characters of a double-byte code here.
    if code < 0x80 or 0xE000 <= code <= 0xF8FF or code > 0xFFFF:
        return None
    return code


def sjis_bytes(row, cell):
    """The Shift_JIS lead and trail byte of a row and cell, both counted from 1."""
    lead = (row + 1) // 2 + (0x80 if row <= 62 else 0xC0)
    if row % 2:
        trail = cell + (0x3F if cell <= 63 else 0x40)
    else:
        trail = cell + 0x9E
    return bytes([lead, trail])


def table(codes, encoding):
    with ThreadPoolExecutor(max_workers=2) as pool:
        return list(pool.map(lambda data: decode(data, encoding), codes))


def row_tables(name, rows, cells):
    """Rows that hold a character get a slot; the others share none."""
    slots = [0] * (rows + 1)
    kept = []
    for row in range(1, rows + 1):
        entries = cells[(row - 1) * CELLS:row * CELLS]
        if any(entries):
            kept.append(entries)
            slots[row] = len(kept)
    lines = [f"/// Slot of each row of {name} in k{name}Cells, from 1; 0 for a row without characters.",
             f"inline constexpr std::array<uint8_t, {rows + 1}> k{name}RowSlot = {{"]
    lines += wrap([str(s) for s in slots])
    lines += ["};", "",
              f"/// The characters of {name}, {CELLS} cells per slot from slot 1; 0 where a cell is empty.",
              f"inline constexpr std::array<char16_t, {len(kept) * CELLS}> k{name}Cells = {{"]
    for entries in kept:
        lines += wrap([f"0x{(code or 0):04X}" for code in entries])
    lines += ["};", ""]
    return lines


def wrap(items, per_line=12):
    return ["    " + ", ".join(items[i:i + per_line]) + "," for i in range(0, len(items), per_line)]


def reverse_table(jis):
    pairs = {}
    codes = [code for code in jis if code]
    unique = sorted(set(codes))
    text = "\n".join(chr(code) for code in unique).encode("utf-8")
    done = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP932"], input=text,
                          capture_output=True, check=True)
    for code, sjis in zip(unique, done.stdout.split(b"\n"), strict=True):
        assert len(sjis) == 2, hex(code)
        pairs[code] = int.from_bytes(sjis, "big")
    plain = table([sjis_bytes(row, cell) for row in range(1, CELLS + 1)
                   for cell in range(1, CELLS + 1)], "SHIFT_JIS")
    for index, code in enumerate(plain):
        if code and jis[index] and code != jis[index] and code not in pairs:
            pairs[code] = int.from_bytes(sjis_bytes(index // CELLS + 1, index % CELLS + 1), "big")
    lines = ["/// Every character of the rows with its Shift_JIS code, by character.",
             f"inline constexpr std::array<UnicodeToSjis, {len(pairs)}> kUnicodeToSjis = {{{{"]
    lines += wrap([f"{{0x{code:04X}, 0x{pairs[code]:04X}}}" for code in sorted(pairs)], 6)
    lines += ["}};", ""]
    return lines


def main():
    jis = table([sjis_bytes(row, cell) for row in range(1, SJIS_ROWS + 1)
                 for cell in range(1, CELLS + 1)], "CP932")
    x0212 = table([bytes([0x8F, 0xA0 + row, 0xA0 + cell]) for row in range(1, CELLS + 1)
                   for cell in range(1, CELLS + 1)], "EUC-JP")
    lines = ["#pragma once", "",
             "// Written by tools/make_jis_tables.py from the system's iconv; not to be edited.", "",
             "#include <array>", "#include <cstdint>", "", "namespace vxt {", "",
             "/// A character and its Shift_JIS code (lead byte high).",
             "struct UnicodeToSjis {", "  char16_t unicode;", "  uint16_t sjis;", "};", ""]
    lines += row_tables("Jis", SJIS_ROWS, jis)
    lines += row_tables("JisX0212", CELLS, x0212)
    lines += reverse_table(jis)
    lines += ["}  // namespace vxt", ""]
    with open("src/text/jis_tables.h", "w", encoding="ascii") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main()
