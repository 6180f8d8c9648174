#!/bin/sh
# The fitink check: with the option fitink, a converted figure set alone
# in the standalone class (with a border of 10 bp, so that ink beyond the
# box stays on the page where it can be measured) has all its ink within
# the box: nothing reaches into the border by more than 0.5 bp (glyphs
# reach a little past their boxes).  Without the option the same figures
# reach past it, which shows that the measure tells the two apart.  Under
# pdflatex, and latex with dvips.
#
# usage: fitink_check.sh VXTCONV SRCDIR
# exit status: 0 passed, 1 failed, 77 skipped (latex, pdflatex, dvips or
# gs is not installed).  Set KEEP=1 to keep the work directory.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base texlive-latex-extra ghostscript" latex pdflatex dvips gs
need_files texlive-latex-extra standalone.cls
setup_work fitink "$2" "$1"
. "$src/tests/latex/tex_lib.sh"

border=10

# past DOC: how far the ink of DOC reaches past the box, in big points,
# "left bottom right top" (negative inside), from the page size that the
# driver was given and the ink's box.
past() {
  page=$(gs -q -dSAFER -dNODISPLAY -dNOSAFER -c "($1) (r) file runpdfbegin 1 pdfgetpage /MediaBox pget pop == quit" 2>/dev/null)
  echo "$page $(gs_bbox "$1")" | tr -d '[]' | awk -v b=$border '
    NF < 8 { print "none"; exit }
    { printf "%.2f %.2f %.2f %.2f\n", b - $5, b - $6, $7 - ($3 - b), $8 - ($4 - b) }'
}

# The gallery's turned labels (both ways: turned, and stacked), its
# sizes and styles, and its circles, converted.
for f in vertical:vertical vertical:vertical-NOROTATE fonts:fonts circles:circles; do
  vxt=${f%%:*} name=${f#*:}
  opts=; [ "$name" = vertical-NOROTATE ] && opts=-NOROTATE
  # shellcheck disable=SC2086 # no option or one
  "$conv" "$src/examples/gallery/$vxt.vxt" "$work/$name.tex" $opts >/dev/null 2>&1 ||
    { fail "vxtconv could not convert $vxt.vxt"; continue; }
  for route in pdf dvi; do
    for opt in fitink none; do
      d="$work/$name-$route-$opt"
      mkdir -p "$d"
      cp "$work/$name.tex" "$d/fig.tex"
      [ $opt = none ] && pkgopt= || pkgopt=$opt
      printf '%s\n' "\\documentclass[border=${border}bp]{standalone}" "\\usepackage[$pkgopt]{vxtconv}" \
        '\begin{document}' '\input{fig.tex}' '\end{document}' >"$d/page.tex"
      if [ $route = pdf ]; then engine=pdflatex; else engine=latex; fi
      if ! tex_compile "$d" page.tex $engine; then fail "$name ($engine, $opt) does not compile"; continue; fi
      bad=$(tex_trouble "$d/page.log")
      [ -n "$bad" ] && { fail "$name ($engine, $opt): $bad"; continue; }
      doc="$d/page.pdf"
      if [ $route = dvi ]; then
        tex_dvips "$d" page || { fail "$name: dvips: $(head -n 2 "$d/page.dvips")"; continue; }
        ps2pdf -dAutoRotatePages=/None "$d/page.ps" "$d/page-ps.pdf" 2>/dev/null
        doc="$d/page-ps.pdf"
      fi
      p=$(past "$doc")
      worst=$(echo "$p" | awk '$1 == "none" { print "none"; exit } { m = $1; for (i = 2; i <= 4; i++) if ($i > m) m = $i; print m }')
      if [ "$worst" = none ]; then fail "$name ($engine, $opt): no ink"
      elif [ $opt = fitink ]; then
        if awk -v m="$worst" 'BEGIN { exit !(m <= 0.5) }'; then pass
        else fail "$name ($engine, fitink): ink past the box (left bottom right top, bp): $p"; fi
      else
        if awk -v m="$worst" 'BEGIN { exit !(m > 0.5) }'; then pass
        else fail "$name ($engine, without fitink): expected ink past the box, found $p"; fi
      fi
    done
  done
done
finish
