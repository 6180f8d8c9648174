#!/bin/sh
# The installed package as LaTeX finds it: `cmake --install` into a prefix
# of its own, then documents that load the package found through
# TEXMFHOME and through a texmf.cnf line, as README.md tells; and the
# installed preview command, which finds the converter and the package
# beside itself.
#
# usage: install_test.sh BUILDDIR SRCDIR
# exit status as tests/lib.sh says; skipped where latex, pdflatex or
# kpsewhich is not installed.  KEEP=1 keeps the work directory.

. "$(dirname "$0")/../lib.sh"
need_args "BUILDDIR SRCDIR" "$@"
need_programs "cmake texlive-latex-base texlive-latex-recommended texlive-pictures" \
  cmake latex pdflatex kpsewhich

build=$(cd "$1" && pwd) || exit 2
setup_work install "$2" "$build/vxtconv"
cd "$work" || exit 1
# Only what a user's shell would hold: no search path of ours.
unset TEXINPUTS TEXMFHOME TEXMFCNF TEXMFAUXTREES

prefix=$work/prefix
if ! cmake --install "$build" --prefix "$prefix" >install.out 2>&1; then
  cat install.out
  echo "FAIL: cmake --install failed"
  exit 1
fi
for f in bin/vxtconv bin/vxtconv-preview share/texmf/tex/latex/vxtconv/vxtconv.sty \
         share/man/man1/vxtconv.1 share/man/man1/vxtconv-preview.1 share/doc/vxtconv/README.md \
         share/bash-completion/completions/vxtconv; do
  if [ -f "$prefix/$f" ]; then pass; else fail "not installed: $f"; fi
done
[ -x "$prefix/bin/vxtconv-preview" ] || fail "bin/vxtconv-preview is not executable"
# The documentation comes with a plain install wherever lualatex and the
# markdown package are there (unless the build turned it off).
if command -v lualatex >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1 && [ -n "$(kpsewhich markdown.sty)" ] &&
   ! grep -q '^VXTCONV_DOC:[A-Z]*=OFF$' "$build/CMakeCache.txt"; then
  doc=$prefix/share/texmf/doc/latex/vxtconv/vxtconv.pdf
  if [ -s "$doc" ]; then pass
  else fail "lualatex is here, but a plain install left out share/texmf/doc/latex/vxtconv/vxtconv.pdf"; fi
  # As a reader meets it: a title and an author, code with its two
  # hyphens when copied, every character of the examples, a converted
  # figure, and no line past the margin.
  info=$(pdfinfo "$doc" 2>/dev/null)
  case $info in
    *"Title:"*"The vxtconv package"*"Author:"*"The vxtconv developers"*) pass ;;
    *) fail "the documentation has no title and author: $(echo "$info" | grep -E '^(Title|Author)' | tr '\n' ' ')" ;;
  esac
  text=$(pdftotext "$doc" - 2>/dev/null | tr -s ' \n' '  ')
  for want in "vxtconv --kanji=sjis" "cmake --install" "ｶﾀｶﾅ" "カタカナ" "converted by vxtconv and set by this package"; do
    case $text in *"$want"*) pass ;; *) fail "the documentation does not show '$want'" ;; esac
  done
  case $text in *"–kanji"*|*"–install"*) fail "the documentation prints an option's -- as a dash" ;; *) pass ;; esac
  log=$build/latex-doc/vxtconv.log
  trouble=$(grep -E 'Missing character|Overfull' "$log" 2>/dev/null | head -n 3)
  if [ -s "$log" ] && [ -z "$trouble" ]; then pass
  else fail "the documentation's log: ${trouble:-no log in $build/latex-doc}"; fi
fi

# The man pages carry the version and the date of the package's \ProvidesPackage line.
provides=$(sed -n 's|^\\ProvidesPackage{vxtconv}\[\([0-9/]*\) v\([0-9.]*\) .*|\1 \2|p' "$src/latex/vxtconv.sty")
date=$(echo "${provides% *}" | tr / -) version=${provides#* }
for page in vxtconv vxtconv-preview; do
  title=$(head -n 1 "$prefix/share/man/man1/$page.1")
  case $title in
    *" \"$date\" \"vxtconv $version\" "*) pass ;;
    *) fail "$page.1 is titled '$title', not with the package's date $date and version $version" ;;
  esac
done

printf ' Vextal VXT file\r\ntest figure\r\n%%,0,fixture,\r\nL,4,1000,1000,5000,3000,\r\nC,4,3000,2000,500,0,\r\n' >fig.vxt
"$prefix/bin/vxtconv" fig.vxt fig.tex >/dev/null 2>&1 || fail "the installed vxtconv cannot convert"
printf '%s\n' '\documentclass{article}' '\usepackage{vxtconv}' '\begin{document}' \
  '\begin{figure}\centering\input{fig.tex}\caption{A figure}\end{figure}' '\end{document}' >doc.tex

# compiles HOW ENV...: with the environment ENV, TeX finds the installed
# package and doc.tex compiles with latex and pdflatex.
compiles() {
  how=$1
  shift
  found=$(env "$@" kpsewhich vxtconv.sty)
  if [ "$found" = "$prefix/share/texmf/tex/latex/vxtconv/vxtconv.sty" ]; then pass
  else fail "$how: kpsewhich finds '$found', not the installed package"; fi
  for engine in latex pdflatex; do
    if env "$@" $engine -interaction=nonstopmode -halt-on-error doc.tex >/dev/null 2>&1; then pass
    else fail "$how: $engine cannot compile with the installed package: $(grep -m 1 '^!' doc.log)"; fi
  done
}

# Without a word LaTeX does not look into the prefix (unless the machine
# holds the package in a tree of its own, where this proves nothing).
if [ -z "$(kpsewhich vxtconv.sty)" ]; then
  if latex -interaction=nonstopmode -halt-on-error doc.tex >/dev/null 2>&1; then
    fail "latex finds vxtconv.sty without being told where it is"
  else pass; fi
else
  echo "note: this machine has vxtconv.sty in its own TeX tree ($(kpsewhich vxtconv.sty))"
fi

compiles TEXMFHOME TEXMFHOME="$prefix/share/texmf"
mkdir cnf
echo "TEXMFAUXTREES = $prefix/share/texmf," >cnf/texmf.cnf
# The trailing colon keeps the system's texmf.cnf files behind this one.
compiles "texmf.cnf line" TEXMFCNF="$work/cnf:"

# The installed preview finds the converter and the package beside itself.
if command -v gs >/dev/null 2>&1; then
  if PATH=/usr/bin:/bin "$prefix/bin/vxtconv-preview" fig.vxt fig.pdf >preview.out 2>&1 && [ -s fig.pdf ]; then pass
  else fail "the installed vxtconv-preview: $(tr '\n' ' ' <preview.out)"; fi
fi

finish
