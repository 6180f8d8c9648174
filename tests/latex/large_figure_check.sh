#!/bin/sh
# Large figures: plotted data of 100,000 records compiles under pdflatex
# and lualatex with TeX Live's main memory (5,000,000 words), and the two
# pages show the same; latex and xelatex set the sizes that README and
# the package's documentation name; the preview sets a figure too large
# for latex with pdflatex.  And the forms in which pdflatex keeps a large
# picture draw as its literals do: the gallery, each figure with every
# literal and \put in forms of three, against the same figure as it is.
#
# usage: large_figure_check.sh VXTCONV SRCDIR
# exit status as tests/lib.sh says; skipped where pdflatex, lualatex,
# latex, xelatex, gs or python3 is not installed.  KEEP=1 keeps the work
# directory.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base texlive-luatex texlive-xetex ghostscript python3" \
  pdflatex lualatex latex xelatex gs python3
setup_work large "$2" "$1"
. "$src/tests/latex/tex_lib.sh"
cd "$work" || exit 1
# TeX Live's default, whatever texmf.cnf says here
main_memory=5000000
export main_memory

# doc NAME FIGURE [FORMS]: NAME.tex sets FIGURE (a converted file) on a page
# of its own; FORMS "forms" puts everything that the picture draws into
# forms of three.
doc() {
  forms=
  [ "${3:-}" = forms ] && forms='\makeatletter\def\vxt@formfrom{0}\def\vxt@formsize{3}\makeatother'
  cat >"$1.tex" <<EOF
\\documentclass{article}
\\usepackage{vxtconv}
\\pagestyle{empty}\\textwidth=20cm \\oddsidemargin=-1in \\topmargin=-1in
\\paperwidth=22cm \\paperheight=22cm
\\ifdefined\\pdfpagewidth \\pdfpagewidth=\\paperwidth \\pdfpageheight=\\paperheight \\fi
\\ifdefined\\pagewidth \\pagewidth=\\paperwidth \\pageheight=\\paperheight \\fi
$forms
\\begin{document}
\\noindent\\input{$2}
\\end{document}
EOF
}

# 1. Forms against literals, under pdflatex: the same page at 150 dpi,
#    where a line may lie a pixel over (the forms stand at positions
#    rounded to a thousandth of a point, and Ghostscript puts thin lines on
#    whole pixels), and as many dark pixels to a hundredth.  Besides the
#    gallery, labels on light grey boxes, which a form drawn out of turn
#    would hide.
printf ' Vextal VXT file\r\nlabels on boxes\r\n%%,0,fixture,\r\nF,6,0,0,10,0,0,0,\r\n' >onboxes.vxt
for i in 0 1 2 3 4 5; do
  printf 'O,1,3,\r\nB,5,%d,1000,%d,2000,1,\r\nM,2,%d,1700,\r\nS,0,Label %d,\r\n' \
    $((1000 + 2500 * i)) $((3300 + 2500 * i)) $((1100 + 2500 * i)) $i >>onboxes.vxt
done
for f in onboxes lines fills circles arrows fonts vertical; do
  in=$src/examples/gallery/$f.vxt
  [ $f = onboxes ] && in=onboxes.vxt
  "$conv" "$in" "$f.tex" >/dev/null 2>&1 || { fail "vxtconv could not convert $f.vxt"; continue; }
  doc "$f-plain" "$f.tex"
  doc "$f-forms" "$f.tex" forms
  for d in "$f-plain" "$f-forms"; do
    tex_compile . "$d.tex" pdflatex || fail "$d: $(tex_trouble "$d.log")"
    gs_render "$d.pdf" "$d.pgm" 150 -dTextAlphaBits=4 -dGraphicsAlphaBits=4
  done
  # the forms are there, or the comparison shows nothing
  if [ "$(LC_ALL=C grep -a -c '/Subtype */Form' "$f-forms.pdf")" -gt 1 ]; then pass
  else fail "$f: no forms in $f-forms.pdf"; fi
  same=$(pgm compare 6 "$f-plain.pgm" "$f-forms.pgm" 2>&1)
  inks="$(pgm ink "$f-plain.pgm" "$f-forms.pgm" | cut -d' ' -f1 | tr '\n' ' ')"
  if awk -v s="$same" -v i="$inks" 'BEGIN { split(s, v, " "); split(i, n, " ")
       exit !(s != "" && v[1] <= 0.2 && v[2] <= 0.0005 && n[1] > 0 && (n[1] - n[2]) ^ 2 <= (n[1] / 100) ^ 2) }' &&
     [ "$(pgm apart 6 "$f-plain.pgm" "$f-forms.pgm")" = "0 0" ]; then pass
  else fail "$f: drawn in forms, the page differs (largest and mean grey of 6-pixel squares $same, dark pixels $inks)"; fi
done

# plot N: a VXT file of N records, ten to a data point: a style (one in
# eight dotted or dashed), a segment, a polyline of four points, a marker
# (open or filled), a label, a shaded box and a style again.
plot() {
  awk -v n="$1" 'BEGIN {
    printf " Vextal VXT file\r\nlarge figure\r\n%%,0,plotted data,\r\nF,6,0,0,10,0,0,0,\r\n"
    for (i = 0; i < n / 10; i++) {
      x = 500 + (i * 37) % 18000; y = 500 + (i * 53) % 18000
      printf "A,2,%d,%d,\r\n", i % 8 == 7 ? int(i / 8) % 3 + 1 : 0, 10 + 10 * (i % 3)
      printf "L,4,%d,%d,%d,%d,\r\n", x, y, x + 800, y + 300
      printf "D,10,4,0,%d,%d,%d,%d,%d,%d,%d,%d,\r\n", x, y, x + 200, y + 400, x + 400, y + 100, x + 600, y + 500
      printf "C,4,%d,%d,40,%d,\r\n", x, y, i % 2
      printf "M,2,%d,%d,\r\nS,0,p%d,\r\n", x + 100, y - 100, i
      printf "O,1,%d,\r\nB,5,%d,%d,%d,%d,1,\r\n", i % 8, x, y, x + 150, y + 150
      printf "A,2,0,10,\r\n"
    }
  }'
}

# 2. 100,000 records under pdflatex and lualatex: the same ink.
plot 100000 >plot.vxt
"$conv" plot.vxt plot.tex >/dev/null 2>&1 || fail "vxtconv could not convert the plot"
doc plot-doc plot.tex
for e in pdflatex lualatex; do
  mkdir "$e"
  cp plot-doc.tex plot.tex "$e/"
  if tex_compile "$e" plot-doc.tex $e; then pass
  else fail "100,000 records under $e: $(tex_trouble "$e/plot-doc.log")"; fi
  gs_render "$e/plot-doc.pdf" "$e.pgm" 50 -dTextAlphaBits=4 -dGraphicsAlphaBits=4
done
case $(pgm ink pdflatex.pgm 2>&1) in
  0|*rror*) fail "100,000 records under pdflatex: no page or a blank one" ;;
  *) apart=$(pgm apart 4 pdflatex.pgm lualatex.pgm 2>&1)
     if [ "$apart" = "0 0" ]; then pass
     else fail "100,000 records: parts that only pdflatex's or lualatex's page shows: $apart"; fi ;;
esac

# 3. The sizes that README states for latex and xelatex (the figure on
#    the document's first page, where LaTeX copies the page as it ships it
#    out).
for lim in latex:60000 xelatex:30000; do
  e=${lim%%:*} n=${lim#*:}
  mkdir "$e"
  plot "$n" >"$e/plot.vxt"
  "$conv" "$e/plot.vxt" "$e/plot.tex" >/dev/null 2>&1
  cp plot-doc.tex "$e/"
  if tex_compile "$e" plot-doc.tex $e; then pass
  else fail "$n records under $e: $(tex_trouble "$e/plot-doc.log")"; fi
done

# 4. The preview, asked for EPS (latex and dvips), sets the 100,000
#    records with pdflatex and says so.
if command -v pdftops >/dev/null 2>&1; then
  "$src/tools/vxtconv-preview" --converter "$conv" plot.vxt plot.eps >preview.out 2>&1
  rc=$?
  if [ $rc -eq 0 ] && [ -s plot.eps ] && grep -q 'too large for latex: setting it with pdflatex' preview.out; then pass
  else fail "preview of 100,000 records as EPS: status $rc: $(tr '\n' ' ' <preview.out)"; fi
else
  echo "note: pdftops is not installed (poppler-utils); the preview's EPS of the plot is left out"
fi

finish
