#!/bin/sh
# The Japanese check: a drawing with Japanese labels in both families
# (mincho and gothic) and both sets of font commands, horizontal, rotated,
# stacked and split, and a figure with each of the 36 font commands,
# compiled by every engine that sets Japanese:
#   uplatex + dvipdfmx, lualatex with luatexja (loaded by the document,
#   and by the package's option), xelatex with xeCJK, and platex +
#   dvipdfmx with -kanji=utf8, sjis and euc (the figure in that encoding).
# Each must compile without an error, a missing character or a warning
# of the package, embed every font in its PDF, and set every label with
# the ink of its glyphs: the figure is set once per label with only that
# label, and its ink is compared with the same text set directly by the
# engine at the same size (within 15 per cent), inside the frame.
# pdflatex, and lualatex and xelatex without their Japanese packages,
# must compile the figure and say once which engines set Japanese.
#
# usage: japanese_check.sh VXTCONV SRCDIR
# exit status: 0 passed, 1 failed, 77 skipped (none of the engines, or
# gs, python3 or pdffonts, is installed).  Set KEEP=1 to keep the files.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "ghostscript python3 poppler-utils texlive-base" gs python3 pdffonts kpsewhich
have() { command -v "$1" >/dev/null 2>&1; }
found() { [ -n "$(kpsewhich "$1")" ]; }
engines=
have platex && have dvipdfmx && found min10.tfm && engines="$engines platex"
have uplatex && have dvipdfmx && found upjisr-h.tfm && engines="$engines uplatex"
have lualatex && found luatexja.sty && engines="$engines lualatex lualatex-option"
have xelatex && found xeCJK.sty && found HaranoAjiMincho-Regular.otf && engines="$engines xelatex"
if [ -z "$engines" ]; then
  echo "SKIPPED: no engine that sets Japanese is installed (Debian: texlive-lang-japanese, texlive-luatex, texlive-xetex, texlive-lang-chinese)"
  exit 77
fi
for e in platex uplatex lualatex xelatex; do
  case " $engines " in *" $e "*) ;; *) echo "note: $e (with its Japanese fonts or package) is not installed; its part is left out" ;; esac
done
setup_work japanese "$2" "$1"
. "$src/tests/latex/tex_lib.sh"
cases="$src/tests/latex/cases/japanese"

# The figures, converted with --kanji=sjis (text in UTF-8): labels (the
# default set; horizontal and rotated) and stacked (-ASCII -NOROTATE: the
# -ASCII set, stacks, a split stack).
for set in labels stacked; do
  opts=
  [ $set = stacked ] && opts="-ASCII -NOROTATE"
  # shellcheck disable=SC2086 # the options are separate words
  if ! "$conv" --kanji=sjis "$cases/labels-sjis.vxt" "$work/$set.tex" $opts >"$work/$set.conv" 2>&1; then
    fail "vxtconv --kanji=sjis could not convert the labels ($set): $(tail -n 2 "$work/$set.conv" | tr '\n' ' ')"
  elif ! iconv -f UTF-8 -t UTF-8 "$work/$set.tex" >/dev/null 2>&1; then
    fail "vxtconv --kanji=sjis wrote text that is not UTF-8 ($set)"
  fi
done
# platex's own encodings: the converter's default output keeps the bytes
iconv -f CP932 -t EUC-JP "$cases/labels-sjis.vxt" >"$work/labels-euc.vxt"
for enc in sjis euc; do
  vxt="$cases/labels-sjis.vxt"
  [ $enc = euc ] && vxt="$work/labels-euc.vxt"
  "$conv" "$vxt" "$work/labels-$enc.tex" >/dev/null 2>&1 || fail "vxtconv could not convert the $enc labels"
done

# split DIR FIGURE ENCODING: DIR/fig-K.tex, the figure with only its K-th
# Japanese label, DIR/refs.tex, each label's text set directly
# (\vxtref{m or g}{scale}{text}), and DIR/labels, "K family scale" lines.
split() {
  mkdir -p "$1"
  python3 - "$1" "$2" "$3" <<'EOF'
import re, sys
out, fig, enc = sys.argv[1], sys.argv[2], {'utf8': 'utf-8', 'sjis': 'cp932', 'euc': 'euc-jp'}[sys.argv[3]]
scales = dict(eight=800, nine=900, ten=1000, eleven=1095, twelve=1200, fourteen=1440,
              seventeen=1728, twenty=2074, twentyfive=2488)
ascii = dict(egt=800, nin=900, ten=1000, elv=1095, twl=1200, frtn=1440, svtn=1728, twty=2074, twfv=2488)
def font_of(block):
    m = re.search(r'\\(eight|nine|ten|eleven|twelve|fourteen|seventeen|twenty|twentyfive)d([mg])\b', block)
    if m: return m.group(2), scales[m.group(1)]
    m = re.search(r'\\(egt|nin|ten|elv|twl|frtn|svtn|twty|twfv)(min|gt)\b', block)
    return ('m' if m.group(2) == 'min' else 'g'), ascii[m.group(1)]
lines = open(fig, 'rb').read().decode(enc).split('\r\n')
blocks, i = [], 0          # (first line, last line) of each Japanese \put
while i < len(lines):
    if lines[i].startswith('\\put('):
        j, depth = i, 0
        while True:
            depth += lines[j].count('{') - lines[j].count('}')
            if depth <= 0: break
            j += 1
        text = ''.join(lines[i:j + 1])
        if any(ord(c) > 127 for c in text): blocks.append((i, j))
        i = j + 1
    else:
        i += 1
refs, listing = [], []
for k, (a, b) in enumerate(blocks, 1):
    others = {n for (c, d) in blocks if (c, d) != (a, b) for n in range(c, d + 1)}
    keep = [l for n, l in enumerate(lines) if n not in others]
    open(f"{out}/fig-{k}.tex", 'wb').write('\r\n'.join(keep).encode(enc))
    block = ''.join(lines[a:b + 1])
    fam, scale = font_of(block)
    text = ''.join(c for c in block if ord(c) > 127)
    refs.append(f"\\vxtref{{{fam}}}{{{scale}}}{{{text}}}")
    listing.append(f"{k} {'mincho' if fam == 'm' else 'gothic'} {scale}")
open(f"{out}/refs.tex", 'w', encoding='utf-8').write('\n'.join(refs) + '\n')
open(f"{out}/labels", 'w').write('\n'.join(listing) + '\n')
EOF
}

# document ENGINE: the class and preamble of a document for ENGINE, and
# \vxtref, which sets a label's text directly at the size of its scale.
preamble() {
  case $1 in
    platex) say '\documentclass[dvipdfmx]{jarticle}' ;;
    uplatex) say '\documentclass[dvipdfmx]{ujarticle}' ;;
    lualatex) say '\documentclass{article}' '\usepackage{luatexja}' ;;
    lualatex-option) say '\documentclass{article}' ;;
    xelatex) say '\documentclass{article}' '\usepackage{xeCJK}' \
      '\setCJKmainfont{HaranoAjiMincho-Regular.otf}' '\setCJKsansfont{HaranoAjiGothic-Medium.otf}' ;;
    *) say '\documentclass{article}' ;;
  esac
  case $1 in
    lualatex-option) say '\usepackage[luatexja]{vxtconv}' ;;
    *) say '\usepackage{vxtconv}' ;;
  esac
  case $1 in
    xelatex) say '\newcommand\vxtref[3]{\fontsize{\fpeval{9.62216*#2/1000}}{0}%' \
      '  \ifx m#1\rmfamily\else\sffamily\fi\selectfont #3}' ;;
    *) say '\newcommand\vxtref[3]{\fontsize{\fpeval{#2/100}}{0}%' \
      '  \ifx m#1\mcfamily\else\gtfamily\fi\selectfont #3}' ;;
  esac
}
say() { printf '%s\n' "$@"; }

# run NAME ENGINE FIGURE ENCODING: the whole check of one figure under one
# engine.
run() {
  name=$1 engine=$2 fig=$3 enc=$4
  dir="$work/$name"
  split "$dir" "$fig" "$enc" || { fail "$name: the labels could not be split"; return; }
  n=$(wc -l <"$dir/labels")
  {
    preamble "$engine"
    say '\begin{document}' '\setbox0=\hbox{\input{fig-1.tex}\unskip}' \
      '\dimen0=\dimexpr\wd0+20mm\relax \dimen1=\dimexpr\ht0+\dp0+20mm\relax' \
      '\ifdefined\pagewidth \pagewidth=\dimen0 \pageheight=\dimen1' \
      '\else\ifdefined\pdfpagewidth \pdfpagewidth=\dimen0 \pdfpageheight=\dimen1 \fi\fi' \
      '\hoffset=\dimexpr10mm-1in\relax \voffset=\dimexpr10mm-1in\relax' \
      '\typeout{FRAME \the\wd0 \space\the\dimexpr\ht0+\dp0\relax}' \
      '\def\page#1{\shipout\hbox{\ifx\kanjiskip\undefined\else\special{papersize=\the\dimen0,\the\dimen1}\fi#1}}' \
      '\page{\box0}'
    k=2
    while [ $k -le "$n" ]; do
      say "\\setbox0=\\hbox{\\input{fig-$k.tex}\\unskip}\\page{\\box0}"
      k=$((k + 1))
    done
    say '\def\vxtrefpage#1{\page{\vbox{\hbox{#1}}}}'
    sed 's/^/\\vxtrefpage{/; s/$/}/' "$dir/refs.tex"
    say '\end{document}'
  } | case $enc in
    utf8) cat ;;
    sjis) iconv -f UTF-8 -t CP932 ;;
    euc) iconv -f UTF-8 -t EUC-JP ;;
  esac >"$dir/doc.tex"
  case $engine in
    platex) cmd="platex -kanji=$enc" ;;
    lualatex-option) cmd=lualatex ;;
    *) cmd=$engine ;;
  esac
  # shellcheck disable=SC2086 # the engine and its option
  if ! tex_compile "$dir" doc.tex $cmd; then
    fail "$name does not compile: $(grep -a -A2 '^!' "$dir/doc.log" | head -n 3 | tr '\n' ' ')"
    return
  fi
  bad=$(grep -a -E '^! |Missing character|Undefined control|LaTeX Font Warning|Package vxtconv Warning' "$dir/doc.log" | head -n 3)
  if [ -n "$bad" ]; then fail "$name: $bad"; else pass; fi
  case $engine in
    platex|uplatex)
      if ! (cd "$dir" && dvipdfmx -o doc.pdf doc.dvi >dvipdfmx.out 2>&1); then
        fail "$name: dvipdfmx failed: $(tail -n 2 "$dir/dvipdfmx.out" | tr '\n' ' ')"; return
      fi
      if grep -i 'warning' "$dir/dvipdfmx.out" >/dev/null; then
        fail "$name: dvipdfmx: $(grep -i 'warning' "$dir/dvipdfmx.out" | head -n 2 | tr '\n' ' ')"
      fi ;;
  esac
  # every font embedded
  unembedded=$(pdffonts "$dir/doc.pdf" 2>/dev/null | awk 'NR > 2 && $(NF-4) != "yes" { print $1 }' | tr '\n' ' ')
  if [ -n "$unembedded" ]; then
    fail "$name: fonts not embedded: $unembedded(for dvipdfmx: kanji-config-updmap-sys haranoaji)"
  else pass; fi
  gs_render "$dir/doc.pdf" "$dir/page-%d.pgm" 100
  frame=$(sed -n 's/^FRAME \([0-9.]*\)pt \([0-9.]*\)pt$/\1 \2/p' "$dir/doc.log")
  python3 - "$dir" "$n" "$src/tests/latex" $frame <<'EOF' >"$dir/verdicts" 2>"$dir/python.err" ||
import sys
d, n = sys.argv[1], int(sys.argv[2])
sys.path.insert(0, sys.argv[3])
from pgm import load, ink
px = 100 / 72.27                     # pixels per TeX point
w, h = float(sys.argv[4]) * px, float(sys.argv[5]) * px
m, tol = 10 / 25.4 * 100, 2 / 25.4 * 100   # 10 mm margin, 2 mm beyond the frame
labels = [l.split() for l in open(f"{d}/labels")]
for k in range(1, n + 1):
    got, box = ink(load(f"{d}/page-{k}.pgm"))
    want, _ = ink(load(f"{d}/page-{n + k}.pgm"))
    what = f"label {k} ({labels[k - 1][1]} at {labels[k - 1][2]})"
    if want == 0:
        print(f"FAIL {what}: the text set directly has no ink"); continue
    ratio = got / want
    if not 0.85 <= ratio <= 1.15:
        print(f"FAIL {what}: ink {got} pixels, the text set directly {want}")
    elif box[0] < m - tol or box[1] < m - tol or box[2] > m + w + tol or box[3] > m + h + tol:
        print(f"FAIL {what}: ink outside the frame (ink box {box}, frame {m:.0f} {m:.0f} {m + w:.0f} {m + h:.0f})")
    else:
        print(f"ok {what}")
EOF
  fail "$name: the measure failed: $(tail -n 1 "$dir/python.err")"
  while IFS= read -r line; do
    case $line in
      ok*) pass ;;
      *) fail "$name: ${line#FAIL }" ;;
    esac
  done <"$dir/verdicts"
}

for engine in $engines; do
  run "$engine-labels" $engine "$work/labels.tex" utf8
  run "$engine-stacked" $engine "$work/stacked.tex" utf8
  run "$engine-commands" $engine "$cases/commands.tex" utf8
done
case " $engines " in
  *" platex "*)
    run platex-sjis platex "$work/labels-sjis.tex" sjis
    run platex-euc platex "$work/labels-euc.tex" euc ;;
esac

# Engines that do not set Japanese: the figure compiles and one warning
# names the engines that do.
warns() {
  name=$1 engine=$2 expect=$3
  dir="$work/$name"
  mkdir -p "$dir"
  cp "$work/labels.tex" "$dir/fig.tex"
  say '\documentclass{article}' '\usepackage{vxtconv}' '\begin{document}' '\input{fig.tex}' '\end{document}' >"$dir/doc.tex"
  if ! tex_compile "$dir" doc.tex "$engine"; then
    fail "$name does not compile: $(grep -a -A2 '^!' "$dir/doc.log" | head -n 3 | tr '\n' ' ')"
    return
  fi
  count=$(grep -a -c 'Package vxtconv Warning' "$dir/doc.log")
  text=$(sed -n '/Package vxtconv Warning/,/^$/p' "$dir/doc.log" | tr -s ' \n(' ' ')
  if [ "$count" = 1 ] && echo "$text" | grep -F "$expect" >/dev/null; then pass
  else fail "$name: expected one warning naming $expect, got $count: $text"; fi
}
have pdflatex && warns pdflatex pdflatex "platex, uplatex, lualatex with luatexja"
have lualatex && warns lualatex-plain lualatex "needs luatexja"
have xelatex && warns xelatex-plain xelatex "needs xeCJK"

# Labels in the Japanese families with ASCII text only (the gallery's
# kanji figure without its Japanese labels): no warning, under any engine.
"$conv" --kanji=sjis "$src/examples/gallery/kanji.vxt" "$work/kanji.tex" >/dev/null 2>&1
LC_ALL=C grep -v "$(printf '[\200-\377]')" "$work/kanji.tex" >"$work/ascii.tex"
if [ "$(grep -c '^\\put.*\\t[a-z]*d[mg] ' "$work/ascii.tex")" -lt 2 ]; then
  fail "the ASCII labels of kanji.vxt are not in the Japanese families: $(grep '^\\put' "$work/ascii.tex" | tr '\n' ' ')"
fi
for engine in pdflatex lualatex xelatex; do
  have $engine || continue
  dir="$work/ascii-$engine"
  mkdir -p "$dir"
  cp "$work/ascii.tex" "$dir/fig.tex"
  say '\documentclass{article}' '\usepackage{vxtconv}' '\begin{document}' '\input{fig.tex}' '\end{document}' >"$dir/doc.tex"
  if tex_compile "$dir" doc.tex "$engine" && ! grep -a -q 'Package vxtconv Warning' "$dir/doc.log"; then pass
  else fail "ASCII labels in Japanese families ($engine): $(tex_trouble "$dir/doc.log" | tr '\n' ' ')"; fi
done
finish
