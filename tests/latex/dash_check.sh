#!/bin/sh
# The dash check: dotted, dashed and dash-dotted lines of 1 to 40 dash
# lengths (2.5 mm each, as the converter's line styles write them), drawn
# by the DVI back end (latex + dvips, and dvipdfmx where installed), by
# the PDF back end (pdflatex) and by the PDF back end's operators in DVI
# (option pict2e, dvips and dvipdfmx), rendered at 0.1 mm a pixel.  On every
# line:
#   - the pattern shows: at least two dashes (at least two dots), that is
#     at least one gap, however short the line;
#   - the DVI and the PDF line have the same dashes (dots), each of their
#     ends within 0.2 mm of the other's;
#   - on a dash-dotted line the gaps between dashes are wider than those
#     between the dots of a dash (the widest gap is at least 1.5 times the
#     median), however short the line.
# And the 10 mm sample of the demo's legend (\dashline[50]{250} over 1000
# units) has three dashes with gaps of at least 0.5 mm in each route.
#
# usage: dash_check.sh VXTCONV SRCDIR (the converter is not used)
# exit status: 0 passed, 1 failed, 77 skipped (latex, pdflatex, dvips, gs
# or python3 is not installed).  Set KEEP=1 to keep the work directory.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base ghostscript python3" latex pdflatex dvips gs python3
setup_work dashes "$2" "$1"
. "$src/tests/latex/tex_lib.sh"

# The rows, in the converter's form: each style in a block of 40 rows
# 1 mm apart; row n is n dash lengths long; the dotted and the dashed
# lines thin in rows 1 to 20, thick in 21 to 30, thicker (\Thicklines) in
# 31 to 40 (thick dots 0.5 mm apart touch: the dashes of dots stay thin).
rows=40
{
  printf '%% Output of vxtcon(v)\r\n%%  horizontal: 100 mm\r\n%%  vertical  : %d mm\r\n' $((3 * rows))
  printf '\\unitlength=.01mm\r\n\\begin{picture}(10000,%d)(0,-%d)\r\n%%\r\n' \
    $((300 * rows)) $((300 * rows))
  b=0
  for style in '\dottedline{75}' '\dashline[50]{250}' '\dashline[50]{250}[50]'; do
    n=1
    while [ $n -le $rows ]; do
      case $n:$b in
        1:*|*:2) printf '\\thinlines\r\n' ;;
        21:*) printf '\\thicklines\r\n' ;;
        31:*) printf '\\Thicklines\r\n' ;;
      esac
      y=$(( (b * rows + n - 1) * 100 + 50 ))
      printf '%s(0,-%d)(%d,-%d)\r\n' "$style" $y $((n * 250)) $y
      n=$((n + 1))
    done
    b=$((b + 1))
  done
  printf '%%\r\n\\end{picture}\r\n'
} >"$work/rows.tex"

# page ROUTE: compiles the rows on a page of the picture's size plus 2 mm
# on every side and renders it as $work/ROUTE.pgm.
page() {
  route=$1
  dir="$work/$route"
  mkdir -p "$dir"
  cp "$work/rows.tex" "$dir/"
  case $route in pdf) engine=pdflatex ;; *) engine=latex ;; esac
  case $route in
    dvipdfmx) printf '%s\n' '\documentclass[dvipdfmx]{article}' '\usepackage{vxtconv}' ;;
    dvipdfmx-pict2e) printf '%s\n' '\documentclass[dvipdfmx]{article}' '\usepackage[pict2e]{vxtconv}' ;;
    *-pict2e) printf '%s\n' '\documentclass{article}' '\usepackage[pict2e]{vxtconv}' ;;
    *) printf '%s\n' '\documentclass{article}' '\usepackage{vxtconv}' ;;
  esac >"$dir/page.tex"
  cat >>"$dir/page.tex" <<'EOF'
\begin{document}
\setbox0=\hbox{\input{rows.tex}\unskip}
\dimen0=\dimexpr\wd0+4mm\relax \dimen1=\dimexpr\ht0+\dp0+4mm\relax
\ifnum\pdfoutput>0 \pdfpagewidth=\dimen0 \pdfpageheight=\dimen1 \fi
\hoffset=\dimexpr2mm-1in\relax \voffset=\dimexpr2mm-1in\relax
\shipout\hbox{\ifnum\pdfoutput=0 \special{papersize=\the\dimen0,\the\dimen1}\fi\box0}
\end{document}
EOF
  if ! tex_compile "$dir" page.tex $engine; then
    fail "$route: the rows do not compile: $(grep -A2 '^!' "$dir/page.log" | head -n 3 | tr '\n' ' ')"
    return 1
  fi
  doc=$dir/page.pdf
  case $route in
    dvips*) doc=$dir/page.ps; dvips -q -o "$doc" "$dir/page.dvi" 2>"$dir/driver.out" ;;
    dvipdfmx*) dvipdfmx -o "$doc" "$dir/page.dvi" >"$dir/driver.out" 2>&1 ;;
  esac
  if grep -i 'warning\|error' "$dir/driver.out" >/dev/null 2>&1; then
    fail "$route: the driver complains: $(grep -i 'warning\|error' "$dir/driver.out" | head -n 2 | tr '\n' ' ')"
  fi
  gs_render "$doc" "$work/$route.pgm" 254
}

# dvips and dvipdfmx draw tpic specials, and, with the option pict2e, the
# PostScript and PDF operators of the PDF back end.
routes="dvips pdf dvips-pict2e"
command -v dvipdfmx >/dev/null 2>&1 && routes="$routes dvipdfmx dvipdfmx-pict2e"
for r in $routes; do page $r; done

# The runs of ink along each row, compared.
python3 - "$work" $rows "$src/tests/latex" $routes >"$work/verdicts" 2>"$work/python.err" <<'EOF' ||
import sys

work, rows = sys.argv[1], int(sys.argv[2])
sys.path.insert(0, sys.argv[3])
from pgm import load, runs
routes = sys.argv[4:]
px_per_mm, margin = 10, 20          # 254 dpi; the page's 2 mm margin

def pieces(img, y):
    # the ink along the line, in mm from its start
    return [((a - margin) / px_per_mm, (b - margin) / px_per_mm) for a, b in runs(img, y)]

imgs = {}
for r in routes:
    try: imgs[r] = load(f"{work}/{r}.pgm")
    except OSError: print(f"FAIL {r}: not rendered")
styles = ["dotted", "dashed", "dash-dotted"]
for b, style in enumerate(styles):
    for n in range(1, rows + 1):
        y = margin + (b * rows + n - 1) * px_per_mm + px_per_mm // 2
        found = {r: pieces(img, y) for r, img in imgs.items()}
        bad = []
        for r, rr in found.items():
            if len(rr) < 2: bad.append(f"{r} shows {len(rr)} dash(es), no gap")
        if "pdf" in found:
            for r, rr in found.items():
                if r == "pdf": continue
                p = found["pdf"]
                if len(rr) != len(p):
                    bad.append(f"{r} has {len(rr)} pieces, pdf {len(p)}")
                    continue
                off = max((max(abs(a[0] - c[0]), abs(a[1] - c[1])) for a, c in zip(rr, p)), default=0)
                if off > 0.2 + 1e-9: bad.append(f"{r} and pdf differ by {off:.1f} mm")
        if style == "dash-dotted":
            # a gap between dashes is wider than those between the dots
            # of a dash: the widest gap is half as wide again as the median
            for r, rr in found.items():
                gaps = sorted(c[0] - a[1] for a, c in zip(rr, rr[1:]))
                if gaps and gaps[-1] < 1.5 * gaps[len(gaps) // 2]:
                    bad.append(f"{r}: no gap between dashes wider than those between dots "
                               f"(gaps {gaps[0]:.1f} to {gaps[-1]:.1f} mm)")
        if style == "dashed" and n == 4:
            for r, rr in found.items():
                gaps = [round(c[0] - a[1], 1) for a, c in zip(rr, rr[1:])]
                if len(rr) != 3 or min(gaps, default=0) < 0.5:
                    bad.append(f"the 10 mm sample in {r}: {len(rr)} dashes, gaps {gaps} mm")
        print(("FAIL " if bad else "ok ") + f"{style} line of {n} dash lengths: " + "; ".join(bad))
EOF
  fail "the measure failed: $(tail -n 1 "$work/python.err")"
while IFS= read -r line; do
  case $line in
    ok*) pass ;;
    *) fail "${line#FAIL }" ;;
  esac
done <"$work/verdicts"
finish
