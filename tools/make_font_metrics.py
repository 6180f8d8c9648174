#!/usr/bin/env python3
"""Writes src/svg/font_metrics.h: the metrics of the TeX fonts in which
LaTeX sets the converter's labels (Computer Modern, as LaTeX's OT1, OML
and OMS font definitions pick them for each size), read from TeX Live's
.tfm files through tftopl.

For every font: its design size, the space and the extra space after a
sentence, and for each of the 128 characters its width, height and depth
and the ligature and kern steps that follow it, all in units of the
design size.  A label is set from these glyph by glyph, as TeX sets it.

usage: make_font_metrics.py > src/svg/font_metrics.h
(needs tftopl and kpsewhich, both part of TeX Live)
"""
import re
import subprocess
import sys

FONTS = [
    'cmr6', 'cmr8', 'cmr9', 'cmr10', 'cmr12', 'cmr17',
    'cmbx6', 'cmbx8', 'cmbx9', 'cmbx10', 'cmbx12',
    'cmti7', 'cmti8', 'cmti9', 'cmti10', 'cmti12', 'cmbxti10',
    'cmtt8', 'cmtt9', 'cmtt10', 'cmtt12',
    'cmmi6', 'cmmi8', 'cmmi9', 'cmmi10', 'cmmi12',
    'cmsy6', 'cmsy8', 'cmsy9', 'cmsy10',
]


def property_list(font):
    path = subprocess.run(['kpsewhich', font + '.tfm'], capture_output=True, text=True,
                          check=True).stdout.strip()
    return subprocess.run(['tftopl', '-charcode-format=octal', path], capture_output=True,
                          text=True, check=True).stdout


def code(kind, value):
    if kind == 'O':
        return int(value, 8)
    if kind == 'C':
        return ord(value)
    raise ValueError(kind + ' ' + value)


def read_font(font):
    pl = property_list(font)
    design = float(re.search(r'\(DESIGNSIZE R ([-0-9.]+)\)', pl).group(1))
    dimens = dict(re.findall(r'\((SPACE|EXTRASPACE|QUAD|XHEIGHT) R ([-0-9.]+)\)', pl))
    # The lig/kern program: labels name where a character's steps begin; steps run on,
    # past further labels, to the next STOP.
    steps, labels = [], {}
    table = re.search(r'\(LIGTABLE\n(.*?)\n   \)\n', pl, re.S)
    for line in (table.group(1).splitlines() if table else []):
        line = line.strip()
        m = re.match(r'\(LABEL (\w) (\S+)\)', line)
        if m:
            labels[code(*m.groups())] = len(steps)
            continue
        if line == '(STOP)':
            steps.append(None)
            continue
        m = re.match(r'\(LIG (\w) (\S+) (\w) (\S+)\)', line)
        if m:
            steps.append(('lig', code(m.group(1), m.group(2)), code(m.group(3), m.group(4)), 0.0))
            continue
        m = re.match(r'\(KRN (\w) (\S+) R ([-0-9.]+)\)', line)
        if m:
            steps.append(('kern', code(m.group(1), m.group(2)), 0, float(m.group(3))))
            continue
        raise ValueError(font + ': ' + line)
    chars = {}
    for m in re.finditer(r'\(CHARACTER (\w) (\S+)\n(.*?)\n   \)', pl, re.S):
        c = code(m.group(1), m.group(2))
        body = m.group(3)

        def dim(name):
            d = re.search(r'\(' + name + r' R ([-0-9.]+)\)', body)
            return float(d.group(1)) if d else 0.0
        chars[c] = (dim('CHARWD'), dim('CHARHT'), dim('CHARDP'))
    programs = {}
    for c, start in labels.items():
        run = []
        for step in steps[start:]:
            if step is None:
                break
            run.append(step)
        programs[c] = run
    return design, dimens, chars, programs


def f(v):
    """A float literal of C++."""
    t = '%.6g' % v
    return (t if ('.' in t or 'e' in t) else t + '.0') + 'f'


def main():
    out = sys.stdout
    out.write('// Written by tools/make_font_metrics.py from TeX Live\'s .tfm files; do not edit.\n')
    out.write('#pragma once\n\n#include <cstdint>\n\nnamespace vxt::svg_fonts {\n\n')
    out.write('/// A ligature (next turns the pair into `result`) or a kern (next moves by `kern`).\n')
    out.write('struct LigKern {\n  uint8_t next;\n  bool ligature;\n  uint8_t result;\n  float kern;\n};\n\n')
    out.write('/// A character: its box and its ligature and kern steps, steps[first, first + count).\n')
    out.write('struct CharMetrics {\n  float width, height, depth;\n  uint16_t first, count;\n  bool exists;\n};\n\n')
    out.write('struct FontMetrics {\n  const char* name;\n  float design_size;  // points\n'
              '  float space, extra_space, quad;  // of the design size\n'
              '  const CharMetrics* chars;  // 128\n  const LigKern* steps;\n};\n\n')
    names = []
    for font in FONTS:
        design, dimens, chars, programs = read_font(font)
        steps = []
        rows = []
        for c in range(128):
            w, h, d = chars.get(c, (0.0, 0.0, 0.0))
            prog = programs.get(c, []) if c in chars else []
            first = len(steps)
            steps.extend(prog)
            rows.append('{%s, %s, %s, %d, %d, %s}' %
                        (f(w), f(h), f(d), first, len(prog), 'true' if c in chars else 'false'))
        out.write('inline constexpr CharMetrics k_%s_chars[128] = {\n' % font)
        for i in range(0, 128, 4):
            out.write('    ' + ', '.join(rows[i:i + 4]) + ',\n')
        out.write('};\n')
        out.write('inline constexpr LigKern k_%s_steps[] = {\n' % font)
        for kind, nxt, res, kern in steps or [('kern', 0, 0, 0.0)]:
            out.write('    {%d, %s, %d, %s},\n' % (nxt, 'true' if kind == 'lig' else 'false', res, f(kern)))
        out.write('};\n')
        names.append((font, design, dimens))
    out.write('\ninline constexpr FontMetrics kFonts[] = {\n')
    for font, design, dimens in names:
        out.write('    {"%s", %s, %s, %s, %s, k_%s_chars, k_%s_steps},\n' %
                  (font, f(design), f(float(dimens.get('SPACE', 0))),
                   f(float(dimens.get('EXTRASPACE', 0))), f(float(dimens.get('QUAD', 0))), font, font))
    out.write('};\n\n}  // namespace vxt::svg_fonts\n')


main()
