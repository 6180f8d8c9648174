#!/bin/sh
# The confinement check: the vxtconv package changes converted pictures
# only.  Each of a set of packages is loaded before and after vxtconv in a
# document that uses the package's own commands and draws its own plain
# picture; page 2 holds a figure written by vxtconv, read with \input.
# Rendered:
#   - pages 1 and 3 are pixel for pixel those of the same document
#     without vxtconv and without the figure (page 2 left empty);
#   - page 2 is pixel for pixel the figure in a document that loads
#     vxtconv alone;
#   - under lualatex, every command of the document (every name without
#     "@", "_" or ":") means at the end what it means without vxtconv.
# Both under latex + dvips and under pdflatex; lualatex too when present.
#
# usage: confine_check.sh VXTCONV SRCDIR
# exit status: 0 passed, 1 failed, 77 skipped (latex, pdflatex, dvips or
# gs is not installed).  Set KEEP=1 to keep the work directory.

conv=$1
src=$2
. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base texlive-pictures ghostscript python3" latex pdflatex dvips gs python3
need_files "texlive-latex-base texlive-latex-recommended texlive-pictures" \
  url.sty hyperref.sty graphicx.sty xcolor.sty amsmath.sty tikz.sty pict2e.sty epic.sty eepic.sty
setup_work confine "$src" "$conv"
. "$src/tests/latex/tex_lib.sh"

# The figure: the gallery's lines and labels, converted (CR LF lines, as
# users get them).
if ! "$conv" "$src/examples/gallery/lines.vxt" "$work/fig.tex" >"$work/fig.conv" 2>&1; then
  fail "vxtconv could not convert lines.vxt: $(tail -n 2 "$work/fig.conv" | tr '\n' ' ')"
  finish
fi

say() { printf '%s\n' "$*"; }

# What each package's part of the document uses.
uses() {
  case $1 in
    url) say '\path{/usr/share} and \url{https://example.org/a_b%20c}' ;;
    hyperref) say '\href{https://example.org}{a link}, \url{https://example.org/x}, \path{/usr/share}' ;;
    graphicx) say '\rotatebox{30}{turned} \scalebox{2}{big} \resizebox{2cm}{!}{wide}' ;;
    xcolor) say '\textcolor{red}{red} \colorbox{blue!20}{boxed} \fcolorbox{red}{yellow}{framed}' ;;
    amsmath) say '\begin{align} a &= b + c \\ \int_0^1 x\,dx &= \tfrac12 \end{align}' ;;
    tikz) say '\begin{tikzpicture}\draw[dashed] (0,0) -- (3,1); \draw (1,1) circle (0.5);
      \draw[->, thick] (0,1) .. controls (1,2) .. (3,0); \fill[gray] (4,0) rectangle (5,1);\end{tikzpicture}' ;;
    pict2e) say '\begin{picture}(100,60)\put(0,0){\line(3,7){20}}\put(30,0){\vector(5,2){40}}
      \put(80,30){\circle{50}}\put(40,40){\oval(30,15)}\end{picture}' ;;
    epic) say '\begin{picture}(100,40)\dashline{4}(0,0)(90,30)\dottedline{3}(0,30)(90,0)
      \drawline(0,15)(40,35)(90,15)\end{picture}' ;;
    eepic) say '\begin{picture}(100,40)\path(0,0)(50,30)(90,5)\put(20,20){\circle{30}}
      \put(70,20){\ellipse{40}{20}}\dashline{4}(0,35)(90,35)\end{picture}' ;;
  esac
}

# body PKG: the document's own page (pages 1 and 3)
body() {
  cat <<EOF
\\section{Text} Some text, \\emph{emphasis} and \$x^2 + \\sqrt{y}\$.
$(uses "$1")

\\setlength{\\unitlength}{1pt}
\\begin{picture}(200,80)
\\put(20,20){\\circle{30}}\\put(60,20){\\circle*{12}}
\\put(0,0){\\line(1,0){150}}\\put(0,0){\\line(2,1){120}}
\\put(100,10){\\vector(1,1){40}}\\put(150,50){\\vector(-1,0){60}}
\\put(10,60){\\oval(40,20)}\\put(120,70){\\makebox(0,0){label}}
\\thicklines\\put(160,0){\\line(0,1){70}}
\\end{picture}
EOF
}

# The page size, set as graphics would set it, so that a package that
# loads graphics does not give its document pages of another size.
pagesize() {
  say '\makeatletter\ifx\pagewidth\@undefined
    \ifnum\pdfoutput>0 \pdfpagewidth=\paperwidth \pdfpageheight=\paperheight
    \else \AtBeginDvi{\special{papersize=\the\paperwidth,\the\paperheight}}\fi
  \else \pagewidth=\paperwidth \pageheight=\paperheight \fi\makeatother'
}

# Under LuaTeX each document writes, at its end, the meaning of every
# command whose name has no "@", "_" or ":" (the document's commands, not
# the packages' internals; NFSS's font names, with "/", aside), so that a
# command changed anywhere, not only where the page shows it, is found.
meanings() {
  say '\ifdefined\directlua\AtEndDocument{\directlua{dofile("dump.lua")}}\fi'
}
cat >"$work/dump.lua" <<'EOF'
local f = io.open(tex.jobname .. '.meanings', 'w')
local names = tex.hashtokens()
table.sort(names)
for _, n in ipairs(names) do
  if n ~= '' and not n:find('[@_:/]') then
    local t = token.create(n)
    local c, m = t.cmdname, ''
    if c == 'call' or c == 'long_call' or c == 'outer_call' or c == 'long_outer_call' then
      m = (t.protected and 'protected ' or '') .. (token.get_macro(n) or '')
    end
    if c ~= 'undefined_cs' then f:write(n, '\t', c, '\t', m, '\n') end
  end
end
f:close()
EOF

# document NAME PKG ORDER: NAME.tex with PKG and, unless ORDER is none,
# vxtconv (before or after PKG) and the figure on page 2.
document() {
  name=$1 pkg=$2 order=$3
  {
    say '\documentclass{article}'
    pagesize
    meanings
    [ "$order" = after ] && say '\usepackage{vxtconv}'
    case $pkg in
      eepic) say '\usepackage{epic,eepic}' ;;
      *) say "\\usepackage{$pkg}" ;;
    esac
    [ "$order" = before ] && say '\usepackage{vxtconv}'
    say '\begin{document}'
    body "$pkg"
    say '\clearpage'
    if [ "$order" = none ]; then say '\null'
    else say '\begin{center}\input{fig.tex}\end{center}'; fi
    say '\clearpage'
    body "$pkg"
    say '\end{document}'
  } >"$work/$name.tex"
}

# typeset NAME ROUTE: compiles NAME.tex and renders its pages as
# NAME-ROUTE-N.pgm; 0 when it compiled cleanly.
typeset() {
  name=$1 route=$2
  case $route in
    dvi) engine=latex ;;
    pdf) engine=pdflatex ;;
    lua) engine=lualatex ;;
  esac
  mkdir -p "$work/$route"
  cp "$work/$name.tex" "$work/$route/"
  [ -f "$work/$route/fig.tex" ] || cp "$work/fig.tex" "$work/dump.lua" "$work/$route/"
  if ! tex_compile "$work/$route" "$name.tex" $engine; then
    fail "$name ($engine) does not compile: $(grep -A2 '^!' "$work/$route/$name.log" | head -n 3 | tr '\n' ' ')"
    return 1
  fi
  bad=$(grep -E '^! |Undefined control sequence|Missing character|LaTeX Font Warning|Package vxtconv Warning' "$work/$route/$name.log" | head -n 3)
  if [ -n "$bad" ]; then fail "$name ($engine): $bad"; return 1; fi
  doc="$work/$route/$name.pdf"
  if [ $route = dvi ]; then
    doc="$work/$route/$name.ps"
    if ! dvips -q -o "$doc" "$work/$route/$name.dvi" 2>"$work/$route/$name.dvips"; then
      fail "$name: dvips failed"; return 1
    fi
  fi
  gs_render "$doc" "$work/$route/$name-%d.pgm" 72
}

# same A B WHAT: the two renders are identical
same() {
  if [ ! -f "$1" ] || [ ! -f "$2" ]; then fail "$3: not rendered"
  elif cmp -s "$1" "$2"; then pass
  else fail "$3: the pages differ ($(basename "$1") and $(basename "$2"))"; fi
}

pkgs="url hyperref graphicx xcolor amsmath tikz pict2e epic eepic"
routes="dvi pdf"
if command -v lualatex >/dev/null 2>&1 && [ -n "$(kpsewhich luaotfload-main.lua)" ]; then
  routes="$routes lua"
else
  echo "note: lualatex is not installed; its part of the check is left out"
fi

# The figure alone: page 2 of a document that loads vxtconv only.
{
  say '\documentclass{article}'
  pagesize
  say '\usepackage{vxtconv}\begin{document}\null\clearpage'
  say '\begin{center}\input{fig.tex}\end{center}\clearpage\null\end{document}'
} >"$work/alone.tex"
for pkg in $pkgs; do
  document "$pkg-none" "$pkg" none
  document "$pkg-before" "$pkg" before
  document "$pkg-after" "$pkg" after
done
# pkg_checks PKG ROUTE: the document with PKG alone, and with vxtconv
# before and after it, compared.
pkg_checks() {
  pkg=$1 route=$2
  typeset "$pkg-none" $route || return
  for order in before after; do
    n="$pkg-$order"
    typeset "$n" $route || continue
    same "$work/$route/$n-1.pgm" "$work/$route/$pkg-none-1.pgm" "$pkg loaded $order vxtconv ($route), page 1"
    same "$work/$route/$n-3.pgm" "$work/$route/$pkg-none-3.pgm" "$pkg loaded $order vxtconv ($route), page 3"
    same "$work/$route/$n-2.pgm" "$work/$route/alone-2.pgm" "$pkg loaded $order vxtconv ($route), the figure"
    if [ $route = lua ]; then
      changed=$(diff "$work/$route/$n.meanings" "$work/$route/$pkg-none.meanings" | sed -n 's/^[<>] \([^	]*\).*/\1/p' | sort -u | head -n 5 | tr '\n' ' ')
      if [ -n "$changed" ]; then fail "$pkg loaded $order vxtconv ($route): commands changed or added: $changed"
      else pass; fi
    fi
  done
}

# The figure alone in each route first; then every package in every route
# at once, each in a shell of its own whose messages and tally are
# gathered when all have ended.
done_routes=
for route in $routes; do
  typeset alone $route || continue
  # the figure is drawn, on page 2: more dark pixels than its page
  # number has (a few dozen)
  inked=$(pgm ink "$work/$route/alone-2.pgm" 2>/dev/null | cut -d' ' -f1)
  if [ "${inked:-0}" -le 200 ]; then
    fail "alone ($route): the figure page is empty or not rendered (${inked:-no} dark pixels)"
  else pass; fi
  done_routes="$done_routes $route"
  for pkg in $pkgs; do
    (passed=0 failed=0; pkg_checks $pkg $route; echo "TALLY $passed $failed") >"$work/$pkg-$route.verdicts" 2>&1 &
  done
done
wait
for route in $done_routes; do
  for pkg in $pkgs; do
    v="$work/$pkg-$route.verdicts"
    tally=$(sed -n 's/^TALLY //p' "$v")
    if [ -z "$tally" ]; then fail "$pkg ($route): its checks did not finish: $(tail -n 2 "$v" | tr '\n' ' ')"; continue; fi
    grep -v '^TALLY ' "$v"
    passed=$((passed + ${tally% *})) failed=$((failed + ${tally#* }))
  done
done
finish
