#!/bin/sh
# Bold italic in converted pictures is the document's main family, as
# \rm, \bf and \it are: the gallery's bold italic labels (which the output
# declares as cmbxti10) set in article (Computer Modern's cmbxti10, as
# before, under pdflatex, latex and dvips), in beamer (sans, no serif
# font at all) and in a fontspec document under lualatex and xelatex
# (its own bold italic), told by the fonts that the PDF embeds.
#
# usage: families_check.sh VXTCONV SRCDIR
# exit status as tests/lib.sh says; skipped where pdflatex, latex, dvips,
# gs or pdffonts is not installed.  KEEP=1 keeps the work directory.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base texlive-latex-recommended ghostscript poppler-utils" \
  pdflatex latex dvips gs pdffonts
setup_work families "$2" "$1"
. "$src/tests/latex/tex_lib.sh"
cd "$work" || exit 1

# The bold italic labels of fonts.vxt and the declarations before them.
"$conv" "$src/examples/gallery/fonts.vxt" fonts.tex >/dev/null 2>&1 || fail "vxtconv could not convert fonts.vxt"
grep -v '^\\put' fonts.tex | grep -v '^\\end{picture}' >bi.tex
grep '^\\put.*BI ' fonts.tex >>bi.tex
printf '%s\n' '\end{picture}' >>bi.tex
[ "$(grep -c '^\\put' bi.tex)" -ge 3 ] || fail "fonts.vxt has no bold italic labels: $(grep '^\\put' fonts.tex | head -n 3)"

# fonts NAME ENGINE PREAMBLE...: the fonts of the page that ENGINE makes
# of the labels in a document of PREAMBLE, one name a line
fonts() {
  name=$1 engine=$2
  shift 2
  mkdir "$name"
  cp bi.tex "$name/"
  printf '%s\n' "$@" '\usepackage{vxtconv}' '\begin{document}' '\input{bi.tex}' '\end{document}' >"$name/doc.tex"
  if ! tex_compile "$name" doc.tex "$engine"; then
    echo "does-not-compile: $(tex_trouble "$name/doc.log" | head -n 1)"
    return
  fi
  pdf=$name/doc.pdf
  if [ "$engine" = latex ]; then
    tex_dvips "$name" doc && gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pdfwrite -sOutputFile="$name/doc.pdf" "$name/doc.ps"
  fi
  pdffonts "$pdf" 2>/dev/null | awk 'NR > 2 { sub(/^[A-Z]+\+/, "", $1); print $1 }' | sort -u
}
# expect NAME WANTED UNWANTED FONTS: the fonts hold one that matches the
# pattern WANTED and none that matches UNWANTED
expect() {
  if echo "$4" | grep -q -E "$2" && ! echo "$4" | grep -q -E "$3"; then pass
  else fail "$1: the labels' fonts are $(echo "$4" | tr '\n' ' '), expected $2 and not $3"; fi
}

for engine in pdflatex latex; do
  expect "article ($engine)" '^CMBXTI10$' 'SS' "$(fonts article-$engine $engine '\documentclass{article}')"
done
if [ -n "$(kpsewhich beamer.cls)" ]; then
  expect "beamer (pdflatex)" '^CMSS' '^CM(R|BX|TI|BXTI)[0-9]' \
    "$(fonts beamer pdflatex '\documentclass{beamer}' '\setbeamertemplate{navigation symbols}{}')"
else
  echo "note: beamer is not installed; its case is left out"
fi
if [ -n "$(kpsewhich fontspec.sty)" ] && [ -n "$(kpsewhich texgyreheros-bolditalic.otf)" ]; then
  for engine in lualatex xelatex; do
    command -v $engine >/dev/null 2>&1 || continue
    expect "fontspec ($engine)" 'TeXGyreHeros-BoldItalic' 'CMBXTI|LMRoman' \
      "$(fonts fontspec-$engine $engine '\documentclass{article}' '\usepackage{fontspec}' '\setmainfont{TeX Gyre Heros}')"
  done
else
  echo "note: fontspec or TeX Gyre Heros is not installed; the fontspec cases are left out"
fi

finish
