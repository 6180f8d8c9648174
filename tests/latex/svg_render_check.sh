#!/bin/sh
# The SVG picture against LaTeX's: each figure of the gallery, and the
# label fixtures beside this script, converted with --svg and rendered by
# librsvg at 300 dpi, and converted to LaTeX, set alone with the package
# (option fitink, whose box the SVG canvas follows) by pdflatex and
# rendered by Ghostscript at 300 dpi; where Chromium is installed, the SVG
# rendered by it too (headless, 3.125 device pixels to its 96 dpi pixel).
# The pages must agree:
#   positions  at most 0.5 % of either page's ink lies more than 2 pixels
#              from the other's (lines, dots, dashes, circles, glyphs);
#   shades     no square of 50 pixels differs in its ink by more than 8 %
#              (fills and grey levels);
#   pens       across the long lines of lines.vxt, each line is as wide
#              in both within 0.35 pixels (thin, thick and Thick);
#   Japanese   the Japanese figures (the gallery's, and ja/japanese.vxt
#              here: Latin beside Japanese, sizes, a turn) against
#              uplatex and dvipdfmx, where they are installed: no square
#              millimetre holds ink on one page only, and at most 0.8 %
#              of either page's ink lies more than 4 pixels from the
#              other's (the SVG's glyphs are IPAex's, the PDF's those of
#              TeX's font map, of another design);
# and every SVG document is valid against the SVG 1.1 DTD, offline.
#
# usage: svg_render_check.sh VXTCONV SRCDIR
# exit status: 0 passed, 1 failed, 77 skipped (pdflatex, gs, rsvg-convert,
# xmllint or the SVG 1.1 DTD is not installed).  KEEP=1 keeps the work.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base texlive-latex-extra ghostscript librsvg2-bin libxml2-utils python3" \
  pdflatex gs rsvg-convert xmllint python3
need_files texlive-latex-extra standalone.cls
dtd=/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-SVG11-20110816/svg11.dtd
if [ ! -f "$dtd" ]; then
  echo "SKIP: the SVG 1.1 DTD is not installed (Debian: w3c-sgml-lib)"
  exit 77
fi
# The labels are drawn in Latin Modern, as LaTeX's Computer Modern; another font would be
# measured here, not the SVG.
if ! fc-list 2>/dev/null | grep -q 'LM Roman 10'; then
  echo "SKIP: the Latin Modern fonts are not installed (Debian: fonts-lmodern)"
  exit 77
fi
setup_work svg-render "$2" "$1"
. "$src/tests/latex/tex_lib.sh"

dpi=300
chromium=$(command -v chromium || command -v chromium-browser || true)
[ -n "$chromium" ] || echo "note: Chromium is not installed; the SVG is rendered by librsvg alone"

# render NAME VXT [OPTIONS]: $work/NAME-svg.png and $work/NAME-pdf.pgm.
render() {
  name=$1 vxt=$2
  shift 2
  d="$work/$name"
  mkdir -p "$d"
  "$conv" "$vxt" "$d/fig.svg" --svg "$@" >/dev/null 2>"$d/svg.err" ||
    { fail "$name: vxtconv --svg failed: $(head -n 2 "$d/svg.err")"; return 1; }
  "$conv" "$vxt" "$d/fig.tex" "$@" >/dev/null 2>&1 || { fail "$name: vxtconv failed"; return 1; }
  if xmllint --nonet --noout --dtdvalid "$dtd" "$d/fig.svg" 2>"$d/dtd.err"; then pass
  else fail "$name: not valid SVG 1.1: $(head -n 2 "$d/dtd.err")"; fi
  printf '%s\n' '\documentclass{standalone}' '\usepackage[fitink]{vxtconv}' '\begin{document}' \
    '\input{fig.tex}%' '\end{document}' >"$d/page.tex"
  tex_compile "$d" page.tex pdflatex || { fail "$name: pdflatex failed"; return 1; }
  # Anti-aliased, and without Ghostscript's widening of thin strokes, as librsvg draws them.
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r$dpi -dGraphicsAlphaBits=4 -dTextAlphaBits=4 \
    -sOutputFile="$work/$name-pdf.pgm" -c "0 0 .setfilladjust2" -f "$d/page.pdf" 2>/dev/null ||
    { fail "$name: gs failed"; return 1; }
  rsvg-convert -d $dpi -p $dpi -b white "$d/fig.svg" -o "$work/$name-svg.png" ||
    { fail "$name: rsvg-convert failed"; return 1; }
  [ -n "$chromium" ] || return 0
  size=$(sed -n 's/^<svg .* width="\([0-9.]*\)mm" height="\([0-9.]*\)mm".*/\1 \2/p' "$d/fig.svg" |
    awk '{ printf "%d,%d", $1 / 25.4 * 96 + 0.999, $2 / 25.4 * 96 + 0.999 }')
  timeout 120 "$chromium" --headless --no-sandbox --disable-gpu --hide-scrollbars \
    --force-device-scale-factor=$(awk -v d=$dpi 'BEGIN { print d / 96 }') --window-size="$size" \
    --screenshot="$work/$name-chromium.png" "file://$d/fig.svg" >"$d/chromium.out" 2>&1 &&
    [ -s "$work/$name-chromium.png" ] || { fail "$name: Chromium wrote no screenshot"; return 1; }
}

# positions NAME: the ink of the SVG's pages lies where the PDF's does.
positions() {
  for r in svg ${chromium:+chromium}; do
    shares=$(pgm away 2 "$work/$1-$r.png" "$work/$1-pdf.pgm")
    if echo "$shares" | awk 'NF == 2 { ok = $1 <= 0.5 && $2 <= 0.5 } END { exit !ok }'; then pass
    else fail "$1 ($r): ink more than 2 px from the other page's, per cent (SVG, PDF): $shares"; fi
  done
}

for f in lines fills circles arrows fonts vertical; do
  render "$f" "$src/examples/gallery/$f.vxt" && positions "$f"
done
render vertical-NOROTATE "$src/examples/gallery/vertical.vxt" -NOROTATE && positions vertical-NOROTATE
render vertical-SMALL "$src/examples/gallery/vertical.vxt" -NOROTATE -SMALL && positions vertical-SMALL
for f in "$src"/tests/latex/svg/*.vxt; do
  n=$(basename "$f" .vxt)
  render "$n" "$f" && positions "$n"
done

# japanese NAME VXT [OPTIONS]: the SVG against uplatex's page, square millimetre by square
# millimetre.
japanese() {
  name=$1 vxt=$2
  shift 2
  d="$work/$name"
  mkdir -p "$d"
  "$conv" "$vxt" "$d/fig.svg" --svg "$@" >/dev/null 2>&1 &&
    "$conv" "$vxt" "$d/fig.tex" --kanji=auto "$@" >/dev/null 2>&1 || { fail "$name: vxtconv failed"; return; }
  printf '%s\n' '\documentclass[dvipdfmx]{ujarticle}' '\usepackage[fitink]{vxtconv}' \
    '\begin{document}' '\setbox0\hbox{\input{fig.tex}\unskip}' '\hoffset-1in \voffset-1in' \
    '\shipout\hbox{\box0}' '\end{document}' >"$d/page.tex"
  tex_compile "$d" page.tex uplatex && (cd "$d" && dvipdfmx -q page.dvi >/dev/null 2>&1) ||
    { fail "$name: uplatex or dvipdfmx failed"; return; }
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r$dpi -dGraphicsAlphaBits=4 -dTextAlphaBits=4 \
    -sOutputFile="$work/$name-pdf.pgm" "$d/page.pdf" 2>/dev/null &&
    rsvg-convert -d $dpi -p $dpi -b white "$d/fig.svg" -o "$work/$name-svg.png" ||
    { fail "$name: rendering failed"; return; }
  # The PDF's page is the class's; the figure stands at its top left corner.
  pgm_cut "$src/tests/latex" "$work/$name-svg.png" "$work/$name-pdf.pgm" "$work/$name-a.pgm" "$work/$name-b.pgm"
  lacking=$(pgm apart 12 "$work/$name-a.pgm" "$work/$name-b.pgm")
  if [ "$lacking" = "0 0" ]; then pass
  else fail "$name: square millimetres inked on one page only (SVG, PDF): $lacking"; fi
  shares=$(pgm away 4 "$work/$name-a.pgm" "$work/$name-b.pgm")
  if echo "$shares" | awk 'NF == 2 { ok = $1 <= 0.8 && $2 <= 0.8 } END { exit !ok }'; then pass
  else fail "$name: ink more than 4 px from the other page's, per cent (SVG, PDF): $shares"; fi
}

# The pages are cut to the smaller before the squares are compared.
pgm_cut() {
  python3 - "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import pgm
a, b = pgm.read(sys.argv[2]), pgm.read(sys.argv[3])
w, h = min(a[0], b[0]), min(a[1], b[1])
for img, out in ((a, sys.argv[4]), (b, sys.argv[5])):
    rows = b''.join(img[2][y * img[0]:y * img[0] + w] for y in range(h))
    open(out, 'wb').write(b'P5 %d %d 255\n' % (w, h) + rows)
PY
}
for f in fills circles; do
  pgm_cut "$src/tests/latex" "$work/$f-svg.png" "$work/$f-pdf.pgm" "$work/$f-a.pgm" "$work/$f-b.pgm"
  worst=$(pgm compare 50 "$work/$f-a.pgm" "$work/$f-b.pgm" | awk '{ print $1 }')
  if awk -v m="$worst" 'BEGIN { exit !(m != "" && m <= 0.08) }'; then pass
  else fail "$f: a square of 50 px differs in its ink by $worst (shades)"; fi
done

if command -v uplatex >/dev/null 2>&1 && command -v dvipdfmx >/dev/null 2>&1 &&
   [ -n "$(kpsewhich upjisr-h.tfm)" ]; then
  japanese kanji "$src/examples/gallery/kanji.vxt"
  japanese japanese "$src/tests/latex/svg/ja/japanese.vxt"
  japanese japanese-NOROTATE "$src/tests/latex/svg/ja/japanese.vxt" -NOROTATE
  japanese kanji-ASCII "$src/examples/gallery/kanji.vxt" -ASCII
else
  echo "note: uplatex or dvipdfmx is not installed; the Japanese figures are not compared"
fi

# The three long lines of lines.vxt at y = 4400, 5200, 6000 (thin, thick, Thick), across
# x = 2000 to 6000, found from the SVG canvas's top left corner.
box=$(sed -n 's/.*viewBox="\([-0-9.]*\) \([-0-9.]*\) .*/\1 \2/p' "$work/lines/fig.svg")
for y in 4400:thin 5200:thick 6000:Thick; do
  row=$(echo "$box ${y%%:*}" | awk -v d=$dpi '{ printf "%d", ($3 - $2) / 2540 * d }')
  cols=$(echo "$box" | awk -v d=$dpi '{ printf "%d %d", (2000 - $1) / 2540 * d, (6000 - $1) / 2540 * d }')
  # shellcheck disable=SC2086 # two numbers
  a=$(pgm across $cols $((row - 12)) $((row + 12)) "$work/lines-svg.png")
  # shellcheck disable=SC2086
  b=$(pgm across $cols $((row - 12)) $((row + 12)) "$work/lines-pdf.pgm")
  if awk -v a="$a" -v b="$b" 'BEGIN { d = a - b; exit !(a != "" && b != "" && d <= 0.35 && d >= -0.35) }'; then pass
  else fail "lines: the ${y#*:} line is $a px wide in the SVG, $b px in the PDF"; fi
done
finish
