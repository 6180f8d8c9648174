#!/bin/sh
# The LaTeX checks: vxtconv's output, set with the vxtconv package, must
# compile with latex (DVI, tpic specials) and with pdflatex (PDF, pict2e)
# without an error, an undefined command, a missing font or stray text,
# and must render as the head of the output declares it.
#
# usage: run_checks.sh VXTCONV SRCDIR
# exit status: 0 every check passed, 1 a check failed, 77 skipped because
# a program that the checks need is not installed (latex, pdflatex,
# dvips, gs).  Set KEEP=1 to keep the work directory.

conv=$1
src=$2
. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base texlive-latex-recommended texlive-pictures ghostscript python3" \
  latex pdflatex dvips gs awk python3
for f in epic.sty eepic.sty pict2e.sty bxeepic.sty graphics.sty; do
  if [ -z "$(kpsewhich $f)" ]; then
    echo "FAIL: latex is installed but $f is missing (Debian: texlive-pictures, texlive-latex-base)"
    exit 1
  fi
done

setup_work LaTeX "$src" "$conv"
. "$src/tests/latex/tex_lib.sh"
preview="$src/tools/vxtconv-preview"
cases="$src/tests/latex/cases"

# The ink of a page may lie this far outside the frame, in big points:
# 2 mm, for descenders (the converter's frame reaches down to the
# baseline), the half width of the thickest line and the metrics of the
# small design sizes, which are a little wider than the converter reckons.
# The checks set the picture with a margin of 10 mm, so that ink beyond
# the frame stays on the page where it can be measured.
tolerance=5.67

# compile NAME ROUTE INPUT [preview options]: sets the picture INPUT (a
# .tex file) into $work/NAME-ROUTE; 0 when it compiled.  The page is the
# declared frame and the margin (--no-fit), which the ink is checked
# against.
compile() {
  name=$1 route=$2 input=$3
  shift 3
  dir="$work/$name-$route"
  if "$preview" "$input" --"$route" --no-render --no-fit --keep "$dir" --margin 10mm "$@" >"$dir.out" 2>&1; then
    return 0
  fi
  fail "$name ($route) does not compile: $(tail -n 3 "$dir.out" | tr '\n' ' ')"
  return 1
}

doc_of() { if [ -f "$1/preview.ps" ]; then echo "$1/preview.ps"; else echo "$1/preview.pdf"; fi; }

# clean_log DIR DESCRIPTION: nothing in the log or the driver's messages
# that shows an error, an undefined command, a missing font or glyph, or a
# special that the output's driver dropped.
clean_log() {
  bad=$(grep -E '^! |Undefined control sequence|Missing character|LaTeX Font Warning|not loadable|Non-PDF special ignored' "$1/preview.log" | head -n 3)
  if [ -f "$1/driver.out" ]; then
    bad="$bad$(grep -E '^dvips: ' "$1/driver.out" | head -n 3)"
  fi
  if [ -n "$bad" ]; then fail "$2: $bad"; else pass; fi
}

# no_stray DIR DESCRIPTION: no grey level such as "[0.4]" set as text.
no_stray() {
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile="$1/text.txt" "$(doc_of "$1")" 2>/dev/null
  if grep -E '\[-?[0-9]*\.[0-9]+\]' "$1/text.txt" >/dev/null; then
    fail "$2: stray text $(grep -oE '\[-?[0-9]*\.[0-9]+\]' "$1/text.txt" | head -n 1)"
  else
    pass
  fi
}

# frame DIR: "width height margin" of the picture's frame, in big points,
# from the line that the preview document writes to its log.
frame() {
  sed -n 's/^PREVIEW-FRAME \([0-9.]*\)pt \([0-9.]*\)pt \([0-9.]*\)pt margin \([0-9.]*\)pt.*/\1 \2 \3 \4/p' "$1/preview.log" |
    awk '{ k = 72 / 72.27; print $1 * k, ($2 + $3) * k, $4 * k }'
}

# ink_in_frame DIR DESCRIPTION: the ink of the page lies within the frame
# (the page is the frame with a margin around it).
ink_in_frame() {
  box=$(gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$(doc_of "$1")" 2>&1 | sed -n 's/^%%HiResBoundingBox: //p')
  verdict=$(echo "$(frame "$1") $box" | awk -v t=$tolerance '
    NF < 7 { print "no ink or no frame"; exit }
    { w = $1; h = $2; m = $3; x0 = $4 - m; y0 = $5 - m; x1 = $6 - m; y1 = $7 - m
      out = ""
      if (x0 < -t) out = out sprintf(" left %.1fbp", -x0)
      if (y0 < -t) out = out sprintf(" bottom %.1fbp", -y0)
      if (x1 > w + t) out = out sprintf(" right %.1fbp", x1 - w)
      if (y1 > h + t) out = out sprintf(" top %.1fbp", y1 - h)
      print (out == "" ? "ok" : "ink outside the frame:" out) }')
  if [ "$verdict" = ok ]; then pass; else fail "$2: $verdict"; fi
}

# render DIR DPI [gs options]: the page as a grey map DIR/page-DPI.pgm
render() {
  dir=$1 dpi=$2
  shift 2
  gs_render "$(doc_of "$dir")" "$dir/page-$dpi.pgm" "$dpi" "$@"
}

# grey_at DIR DPI FX FY: mean grey around the point of the frame at the
# fractions FX (from the left) and FY (from the top) of its size.
grey_at() {
  xy=$(echo "$(frame "$1") $2 $3 $4" |
    awk '{ printf "%d %d", ($3 + $5 * $1) * $4 / 72, ($3 + $6 * $2) * $4 / 72 }')
  pgm sample "${xy% *}" "${xy#* }" 2 "$1/page-$2.pgm"
}

# ink_shape DIR: "width height" of the ink, in big points
ink_shape() {
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$(doc_of "$1")" 2>&1 |
    sed -n 's/^%%HiResBoundingBox: //p' | awk '{ printf "%.1f %.1f\n", $3 - $1, $4 - $2 }'
}

# 1. Every example, converted with each option set that changes the
#    output, compiles in both routes, cleanly, with its ink in the frame.
#    The examples go on at once, each in a shell of its own whose
#    messages and tally are gathered when all have ended.
examples="$src/examples/demo.vxt $src/examples/gallery/*.vxt $cases/*.vxt"
optsets="none -NOROTATE -NOROTATE,-SMALL -ASCII -WIDE -NOBLCKNARRW -50"
example_checks() {
  vxt=$1
  base=$(basename "$vxt" .vxt)
  for set in $optsets; do
    opts=$(echo "$set" | sed 's/^none$//; s/,/ /g')
    name="$base$(echo "$set" | sed 's/^none$//; s/,//g')"
    # shellcheck disable=SC2086 # the options are separate words
    if ! "$conv" "$vxt" "$work/$name.tex" $opts >"$work/$name.conv" 2>&1; then
      fail "$name: vxtconv failed: $(tail -n 2 "$work/$name.conv" | tr '\n' ' ')"
      continue
    fi
    for route in dvi pdf; do
      compile "$name" $route "$work/$name.tex" || continue
      clean_log "$work/$name-$route" "$name ($route)"
      no_stray "$work/$name-$route" "$name ($route)"
      # -WIDE writes a blank as \phantom{E} but reckons it as a blank,
      # so its labels are wider than the frame by design.
      case $set in
        -WIDE) ;;
        *) ink_in_frame "$work/$name-$route" "$name ($route)" ;;
      esac
    done
  done
}
for vxt in $examples; do
  [ -f "$vxt" ] || continue
  (passed=0 failed=0; example_checks "$vxt"; echo "TALLY $passed $failed") \
    >"$work/$(basename "$vxt" .vxt).verdicts" 2>&1 &
done
wait
for vxt in $examples; do
  [ -f "$vxt" ] || continue
  v="$work/$(basename "$vxt" .vxt).verdicts"
  tally=$(sed -n 's/^TALLY //p' "$v")
  if [ -z "$tally" ]; then fail "$(basename "$vxt"): its checks did not finish: $(tail -n 2 "$v" | tr '\n' ' ')"; continue; fi
  grep -v '^TALLY ' "$v"
  passed=$((passed + ${tally% *})) failed=$((failed + ${tally#* }))
done

# 2. The hand-written sampler of every kind of output line, in both
#    routes, under LuaLaTeX where it is complete, in a class without the
#    old font commands, and in LaTeX 2.09 compatibility mode (which
#    defines the size commands itself).
for route in dvi pdf; do
  if compile commands $route "$cases/commands.tex"; then
    clean_log "$work/commands-$route" "commands ($route)"
    no_stray "$work/commands-$route" "commands ($route)"
    ink_in_frame "$work/commands-$route" "commands ($route)"
  fi
done
if command -v lualatex >/dev/null 2>&1 && [ -n "$(kpsewhich luaotfload-main.lua)" ]; then
  if compile commands-lua pdf "$cases/commands.tex" --engine lualatex; then
    clean_log "$work/commands-lua-pdf" "commands (lualatex)"
    ink_in_frame "$work/commands-lua-pdf" "commands (lualatex)"
  fi
else
  echo "note: lualatex (with luaotfload) is not installed; its check is left out"
fi
for doc in minimal 209; do
  d="$work/class-$doc"
  mkdir -p "$d"
  cp "$cases/commands.tex" "$d/fig.tex"
  if [ $doc = minimal ]; then
    printf '%s\n' '\documentclass{minimal}' '\usepackage{vxtconv}' \
      '\begin{document}' '\input{fig.tex}' '\end{document}' >"$d/preview.tex"
  else
    printf '%s\n' '\documentstyle[vxtconv]{article}' \
      '\begin{document}' '\input{fig.tex}' '\end{document}' >"$d/preview.tex"
  fi
  engines="latex pdflatex"
  for engine in $engines; do
    (cd "$d" && TEXINPUTS="$src/latex:" $engine -interaction=nonstopmode preview.tex >/dev/null 2>&1)
    clean_log "$d" "commands in a $doc document ($engine)"
  done
done

# 3. What the pictures look like (the levels of the fills are in the
#    package's l3build test fills).
# 3a. An unfilled polyline after labels placed by M (each M begins an
#     arrow head that no T finishes) stays an open line: the inside of the
#     angle is white, its side is drawn, and the picture is the one that
#     -NOBLCKNARRW gives, where M only moves the pen.
for route in dvi pdf; do
  a="$work/open-after-label-$route"
  b="$work/open-after-label-NOBLCKNARRW-$route"
  if [ ! -d "$a" ] || [ ! -d "$b" ]; then continue; fi
  render "$a" 150
  render "$b" 150
  inside=$(grey_at "$a" 150 0.75 0.667)
  side=$(grey_at "$a" 150 0.625 0.5)
  if [ "$inside" -gt 240 ] && [ "$side" -lt 200 ]; then pass
  else fail "open polyline ($route): inside of the angle $inside (white is 255), its side $side"; fi
  same=$(pgm compare 1 "$a/page-150.pgm" "$b/page-150.pgm")
  if [ "${same%% *}" = 0.000 ]; then pass
  else fail "open polyline ($route): differs from the -NOBLCKNARRW picture ($same)"; fi
done

# 3b. A rotated label is turned: its ink is taller than wide.  Without the
#     mapping (option rtspecial) dvips leaves it horizontal, which shows
#     that the measure tells the two apart.
for route in dvi pdf; do
  [ -d "$work/rotated-$route" ] || continue
  shape=$(ink_shape "$work/rotated-$route")
  if echo "$shape" | awk '{ exit !($2 > 2 * $1) }'; then pass
  else fail "rotated label ($route): ink is ${shape% *} wide and ${shape#* } tall"; fi
done
if compile rotated-rtspecial dvi "$work/rotated.tex" --package-options rtspecial --margin 40mm; then
  shape=$(ink_shape "$work/rotated-rtspecial-dvi")
  if echo "$shape" | awk '{ exit !($1 > 2 * $2) }'; then pass
  else fail "rotated label with rtspecial (dvi): expected a horizontal label, ink is $shape"; fi
fi

# 3c. The DVI route and the PDF route give pictures that agree: over
#     squares of 1 mm, the ink differs by at most a quarter of the square,
#     and by a two-hundredth on average.
for vxt in "$src/examples/demo.vxt" "$src"/examples/gallery/*.vxt; do
  [ -f "$vxt" ] || continue
  base=$(basename "$vxt" .vxt)
  a="$work/$base-dvi" b="$work/$base-pdf"
  if [ ! -d "$a" ] || [ ! -d "$b" ]; then continue; fi
  render "$a" 200 -dTextAlphaBits=4 -dGraphicsAlphaBits=4
  render "$b" 200 -dTextAlphaBits=4 -dGraphicsAlphaBits=4
  cmp=$(pgm compare 8 "$a/page-200.pgm" "$b/page-200.pgm")
  if echo "$cmp" | awk '{ exit !($1 <= 0.25 && $2 <= 0.005) }'; then pass
  else fail "$base: the DVI and the PDF pictures differ (largest, mean ink of a square: $cmp)"; fi
done

finish
