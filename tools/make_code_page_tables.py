#!/usr/bin/env python3
"""Writes src/text/code_page_tables.h, the single-byte code pages behind --encoding, from
Python's codecs.

Each table gives the character of the bytes 0x80 to 0xFF: DOS code pages 437 and 850, Windows
code page 1252 and ISO 8859-1. A byte that the code page leaves unassigned (five of Windows
1252) is 0 in its table.

Run from the top of the tree: python3 tools/make_code_page_tables.py
"""

PAGES = [
    ("kCp437", "cp437", "DOS code page 437 (the IBM PC's own, US)"),
    ("kCp850", "cp850", "DOS code page 850 (Western Europe)"),
    ("kCp1252", "cp1252", "Windows code page 1252 (Western Europe)"),
    ("kLatin1", "latin_1", "ISO 8859-1"),
]


def characters(codec):
    """The code of each byte from 0x80 up in `codec`, 0 where it has none."""
    codes = []
    for byte in range(0x80, 0x100):
        try:
            text = bytes([byte]).decode(codec)
        except UnicodeDecodeError:
            codes.append(0)
            continue
        assert len(text) == 1 and ord(text) <= 0xFFFF
        codes.append(ord(text))
    return codes


def table(name, codec, what):
    lines = [f"/// {what}: the characters of the bytes 0x80 to 0xFF,",
             "/// 0 where it has none.",
             f"inline constexpr std::array<char16_t, 128> {name} = {{"]
    codes = characters(codec)
    for row in range(0, 128, 8):
        lines.append("    " + " ".join(f"0x{code:04X}," for code in codes[row:row + 8]))
    lines.append("};")
    return "\n".join(lines)


def main():
    parts = ["#pragma once",
             "",
             "// Written by tools/make_code_page_tables.py from Python's codecs; not to be edited.",
             "",
             "#include <array>",
             "",
             "namespace vxt {",
             ""]
    parts.append("\n\n".join(table(*page) for page in PAGES))
    parts += ["", "}  // namespace vxt", ""]
    with open("src/text/code_page_tables.h", "w", encoding="ascii") as out:
        out.write("\n".join(parts))


if __name__ == "__main__":
    main()
