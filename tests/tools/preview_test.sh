#!/bin/sh
# The preview command as a user meets it: every output format checked for
# what it is and for the size of its page, several inputs with bad ones
# among them, destinations that cannot be written, and the choice of the
# engine and the encoding for Japanese text.
#
# usage: preview_test.sh VXTCONV SRCDIR
# exit status as tests/lib.sh says; skipped where latex, pdflatex, dvips,
# dvisvgm, gs, pdfinfo or python3 is not installed.  KEEP=1 keeps the work
# directory.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "texlive-latex-base texlive-latex-recommended texlive-pictures dvisvgm ghostscript poppler-utils python3" \
  latex pdflatex dvips dvisvgm gs pdfinfo pdftops pdftotext python3 od

setup_work preview "$2" "$1"
preview="$src/tools/vxtconv-preview"
cd "$work" || exit 1
pv() { "$preview" --converter "$conv" "$@"; }

# vxt FILE RECORD...: a VXT file with the given records, CR LF line ends.
vxt() {
  f=$1
  shift
  printf ' Vextal VXT file\r\ntest figure\r\n' >"$f"
  for r in "$@"; do printf '%s\r\n' "$r" >>"$f"; done
}

# A line from (1000, 1000) to (5000, 3000) sets the frame: 40 mm by 20 mm
# (y is turned over).  The label lies inside it, so that glyphs are drawn
# without widening the frame; the comment before it makes M a plain move.
vxt fig.vxt '%,0,fixture,' 'L,4,1000,1000,5000,3000,' 'M,2,2000,2500,' 'S,0,Ab,'
"$conv" fig.vxt fig.tex >/dev/null 2>&1
if grep -q '^\\begin{picture}(4000,2000)(1000,-3000)' fig.tex; then pass
else fail "the fixture's frame is not 40 mm by 20 mm: $(grep -a 'begin{picture}' fig.tex)"; fi

# With a margin of 5 mm the page is 50 mm by 30 mm, 141.732 by 85.039 bp,
# widened by the ink of the line past the frame: half a dot, which is 2
# milli-inches wider than the thin pen (0.4 pt, 6 milli-inches), so 4
# milli-inches or 0.288 bp on every side: 142.308 by 85.615 bp, and at
# 100 dpi 197.65 by 118.91 pixels.  TeX holds the unit .01mm as 1863sp,
# 0.06 % short, so the frame comes out 0.07 bp narrower: "exact" is within
# 0.15 bp.
page_w=142.308 page_h=85.615

# near VALUE EXPECTED TOLERANCE: 0 when |VALUE - EXPECTED| <= TOLERANCE
near() { awk -v v="$1" -v e="$2" -v t="$3" 'BEGIN { d = v - e; if (d < 0) d = -d; exit !(v != "" && d <= t) }'; }

# size_of FORMAT FILE: "width height" of the page (bp; pixels for PNG), or
# "not FORMAT: why".
size_of() {
  case $1 in
    png)
      if [ "$(od -An -c -N4 "$2" | tr -d ' ')" != '211PNG' ]; then echo "not png: no PNG signature"; return; fi
      od -An -v -tu1 -j16 -N8 "$2" |
        awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }' ;;
    pdf)
      pdfinfo "$2" 2>/dev/null | awk '/^Pages:/ { n = $2 } /^Page size:/ { w = $3; h = $5 }
        END { if (n != 1) print "not pdf: pages " n; else print w, h }' ;;
    svg)
      python3 - "$2" <<'EOF'
import sys, xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except Exception as e:
    print("not svg:", e); sys.exit()
ns = "{http://www.w3.org/2000/svg}"
tags = [el.tag for el in root.iter()]
if root.tag != ns + "svg": print("not svg: root", root.tag)
elif ns + "path" not in tags: print("not svg: no path")
elif ns + "image" in tags or ns + "text" in tags: print("not svg: image or text elements, not vectors")
else: print(root.get("width").replace("pt", ""), root.get("height").replace("pt", ""))
EOF
      ;;
    eps)
      # The size of the high-resolution box; the whole-point box must
      # hold it and be within 1 bp of it on every side.
      if ! head -n 1 "$2" | grep -q '^%!PS-Adobe-[0-9.]* EPSF-'; then echo "not eps: $(head -c 40 "$2")"; return; fi
      awk '/^%%BoundingBox:/ && !b { b = $2 " " $3 " " $4 " " $5 }
           /^%%HiResBoundingBox:/ && !r { r = $2 " " $3 " " $4 " " $5 }
           END {
             if (split(b, w, " ") != 4) { print "not eps: no BoundingBox"; exit }
             if (split(r, x, " ") != 4) { print "not eps: no HiResBoundingBox"; exit }
             for (i = 1; i <= 4; i++) {
               d = i <= 2 ? x[i] - w[i] : w[i] - x[i]
               if (d < 0 || d > 1) { print "not eps: BoundingBox " b " is not HiResBoundingBox " r " to the point"; exit }
             }
             print x[3] - x[1], x[4] - x[2]
           }' "$2" ;;
  esac
}

# 1. Every format, through each compiler that can give it; the page is the
#    frame plus the margin: exactly for PDF, SVG and EPS (its
#    high-resolution box; the other within a point), to the pixel for PNG.
#    format route      tolerance
cases='png  default  1
png  --dvi    1
pdf  default  0.15
pdf  --dvi    0.15
svg  --via-tex  0.15
svg  --pdf    0.15
eps  default  0.15
eps  --pdf    0.15'
echo "$cases" | while read -r fmt route tol; do
  out=fig$route.$fmt
  opts="--margin 5mm --resolution 100"
  [ "$route" = default ] || opts="$opts $route"
  # shellcheck disable=SC2086 # the options are separate words
  if ! pv fig.vxt "$out" $opts >"$out.err" 2>&1; then
    echo "FAIL: $fmt ($route) failed: $(tr '\n' ' ' <"$out.err")"; continue
  fi
  size=$(size_of "$fmt" "$out")
  if [ "$fmt" = png ]; then w=197.65 h=118.91; else w=$page_w h=$page_h; fi
  if near "${size% *}" $w "$tol" && near "${size#* }" $h "$tol"; then echo PASS
  else echo "FAIL: $fmt ($route): page $size, expected $w $h (within $tol)"; fi
done >formats.out
passed=$((passed + $(grep -c '^PASS' formats.out)))
failed=$((failed + $(grep -c '^FAIL' formats.out)))
grep '^FAIL' formats.out

# Labels past the frame: descenders on its foot, 1.9 bp deep, and the
# line's half dot around it.  The page is widened so that the ink keeps
# the margin (0.5 mm, 1.417 bp) on every side, through either route;
# --no-fit keeps the frame, 20 mm and the margins (59.528 bp) high, and the
# descenders reach into the margin and past the page.
vxt low.vxt '%,0,fixture,' 'L,4,1000,1000,5000,3000,' 'M,2,2000,3000,' 'S,0,gjpqy,'
# margin_kept PDF MARGIN: "ok" when the page's ink keeps MARGIN (bp, to
# 0.15 bp) from every edge, else where it lies.
margin_kept() {
  size=$(size_of pdf "$1")
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox "$1" 2>&1 | sed -n 's/^%%HiResBoundingBox: //p' |
    awk -v w="${size% *}" -v h="${size#* }" -v m="$2" 'NF == 4 { found = 1; m -= 0.15
      if ($1 < m || $2 < m || $3 > w - m || $4 > h - m) print "ink " $0 " on a page of " w " by " h; else print "ok" }
      END { if (!found) print "no ink" }'
}
for route in --pdf --dvi; do
  if pv low.vxt low$route.pdf --margin 0.5mm $route >low.err 2>&1 && [ "$(margin_kept low$route.pdf 1.417)" = ok ]; then pass
  else fail "labels past the frame ($route): $(margin_kept low$route.pdf 1.417): $(tr '\n' ' ' <low.err)"; fi
done
if pv low.vxt low-nofit.pdf --margin 0.5mm --no-fit >low.err 2>&1 &&
   near "$(size_of pdf low-nofit.pdf | cut -d' ' -f2)" 59.528 0.15 && [ "$(margin_kept low-nofit.pdf 1.417)" != ok ]; then pass
else fail "--no-fit: page $(size_of pdf low-nofit.pdf), $(margin_kept low-nofit.pdf 1.417): $(tr '\n' ' ' <low.err)"; fi

# Every route shows the whole figure: each export of a gallery figure,
# rendered at 300 dpi, against the PDF of pdflatex (uplatex and dvipdfmx
# for Japanese text), square millimetre by square millimetre.  A part
# that one page draws and the other lacks counts; a dash or a glyph that
# lies a pixel or two apart does not.
# as_pgm EXPORT PGM: the export as a grey map
as_pgm() {
  case $1 in
    *.pdf) gs_pgm -sOutputFile="$2" "$1" ;;
    *.eps) gs_pgm -dEPSCrop -sOutputFile="$2" "$1" ;;
    *.png) python3 "$src/tests/latex/pgm.py" png "$1" "$2" ;;
    *.svg) rsvg-convert -d 300 -p 300 -b white -o "$1.png" "$1" &&
           python3 "$src/tests/latex/pgm.py" png "$1.png" "$2" ;;
  esac
}
gs_pgm() { gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r300 -dTextAlphaBits=4 -dGraphicsAlphaBits=4 "$@"; }
# same_ink FIGURE ROUTE...: each ROUTE ("format" or "format:option") of
# FIGURE against its first
same_ink() {
  fig=$1 n=$(basename "$1" .vxt)
  shift
  ref=
  for run in "$@"; do
    fmt=${run%%:*} opt=
    [ "$run" = "$fmt" ] || opt=${run#*:}
    out=ink-$n-$fmt$opt.$fmt
    # shellcheck disable=SC2086 # no option or one word
    if ! pv "$fig" "$out" $opt --resolution 300 >"$out.err" 2>&1 || ! as_pgm "$out" "$out.pgm"; then
      fail "$n ($run) failed: $(tr '\n' ' ' <"$out.err")"; continue
    fi
    if [ -z "$ref" ]; then
      ref=$out.pgm
      case $(python3 "$src/tests/latex/pgm.py" ink "$ref") in 0) fail "$n ($run): a blank page" ;; esac
      continue
    fi
    apart=$(python3 "$src/tests/latex/pgm.py" apart 12 "$ref" "$out.pgm" 2>&1)
    if [ "$apart" = "0 0" ]; then pass
    else fail "$n ($run): parts of the figure that only one page has (mm² lacking on each, or why): $apart"; fi
  done
}
latin_routes="pdf pdf:--dvi eps eps:--pdf svg svg:--via-tex svg:--pdf png png:--dvi"
if command -v rsvg-convert >/dev/null 2>&1; then
  for f in lines fills circles arrows fonts vertical; do
    # shellcheck disable=SC2086 # the routes are separate words
    same_ink "$src/examples/gallery/$f.vxt" $latin_routes
  done
else
  echo "note: rsvg-convert is not installed (librsvg2-bin); the ink of the exports is not compared"
fi

# SVG without TeX: vxtconv --svg itself, its text as text, no LaTeX run,
# the page its canvas with the margin around it (width in mm).
"$conv" fig.vxt canvas.svg --svg >/dev/null 2>&1
svg_width() { sed -n 's/^<svg .* width="\([0-9.]*\)mm".*/\1/p' "$1"; }
if pv fig.vxt own.svg --margin 5mm --keep keep-own >own.err 2>&1 && grep -q '<text' own.svg &&
   [ ! -e keep-own/preview.log ]; then
  if near "$(svg_width own.svg)" "$(awk -v c="$(svg_width canvas.svg)" 'BEGIN { print c + 10 }')" 0.001; then pass
  else fail "the SVG page is $(svg_width own.svg) mm wide, its canvas $(svg_width canvas.svg) mm"; fi
else fail "the SVG is not vxtconv's own: $(tr '\n' ' ' <own.err)"; fi

# --format for a name without a known extension; without an output name
# the figure goes beside the input.
if pv fig.vxt fig.out --format pdf --margin 5mm 2>/dev/null && near "$(size_of pdf fig.out | cut -d' ' -f1)" $page_w 0.15; then pass
else fail "--format pdf did not write a PDF into fig.out"; fi
mkdir -p beside
cp fig.vxt beside/
if pv beside/fig.vxt --format svg 2>/dev/null && [ -s beside/fig.svg ]; then pass
else fail "without an output name the SVG is not beside the input"; fi

# 2. Several inputs into a directory: the bad and the missing ones are
#    named, the others written, and the status is 1.
vxt broken.vxt 'L,4,1000,1000,5000'
cp fig.vxt second.vxt
mkdir figs
pv -o figs --format pdf fig.vxt broken.vxt gone.vxt second.vxt >several.out 2>&1
rc=$?
if [ $rc -eq 1 ]; then pass; else fail "several inputs, two bad: status $rc, expected 1"; fi
if [ "$(ls figs | tr '\n' ' ')" = "fig.pdf second.pdf " ]; then pass
else fail "several inputs: figs holds $(ls figs | tr '\n' ' '), expected fig.pdf second.pdf"; fi
if [ "$(tail -n 1 several.out)" = "vxtconv-preview: failed: broken.vxt gone.vxt" ]; then pass
else fail "several inputs: the last line names the wrong inputs: $(tail -n 1 several.out)"; fi
if pv -o figs --format pdf fig.vxt second.vxt 2>/dev/null; then pass
else fail "several good inputs: status $?"; fi
# -o makes the directory, and the ones above it.
if pv -o new/figs fig.vxt 2>/dev/null && [ -s new/figs/fig.png ]; then pass
else fail "-o new/figs: no new/figs/fig.png"; fi

# 3. Destinations that cannot be written, and a figure that LaTeX cannot
#    set: exit 1 with the system's (or TeX's) words, in one line of the
#    preview's own, never a tool's message.  Ghostscript returns 0 when it
#    cannot open its output, so PNG is the format to try.
# unwritable DESCRIPTION WORDS COMMAND...: COMMAND fails with status 1 and
# says WORDS in a line of its own, and nothing else.
unwritable() {
  what=$1 words=$2
  shift 2
  "$@" >unwritable.out 2>&1
  rc=$?
  if [ $rc -eq 1 ] && [ "$(grep -c . unwritable.out)" -eq 1 ] &&
     grep -q "^vxtconv-preview: .*$words" unwritable.out; then pass
  else fail "$what: status $rc, expected 1 and '$words' in a line of its own: $(tr '\n' ' ' <unwritable.out)"; fi
}
printf '%% Output of vxtconv\n\\unitlength=1pt\\begin{picture}(9,9)\\put(0,0){\\nosuchcommand}\\end{picture}\n' >undefined.tex
unwritable "an undefined command" "pdflatex could not compile undefined.tex: Undefined control sequence at .*nosuchcommand" \
  pv undefined.tex undefined.pdf
unwritable "missing directory" "No such file or directory" pv fig.vxt nodir/fig.png
[ -e nodir ] && fail "missing directory: nodir was created"
unwritable "output directory under a file" "Not a directory" pv -o fig.vxt/figs fig.vxt
# A full device of our own (the machine's are never written to).
if mknod full c 1 7 2>/dev/null; then
  unwritable "full device" "No space left on device" pv fig.vxt full --format pdf
  if [ -c full ]; then pass; else fail "full device: the device was replaced by a file"; fi
else
  echo "note: cannot make a device here (not root); the full device case is left out"
fi
# A full disk: a private tmpfs with 4 KB left.  The earlier figure stays
# whole and nothing half-written is left beside it.
namespace="unshare -m"
[ "$(id -u)" -eq 0 ] || namespace="unshare -r -m"
mkdir disk
if command -v unshare >/dev/null 2>&1 && $namespace sh -c 'mount -t tmpfs -o size=64k tmpfs "$1"' sh disk 2>/dev/null; then
  # shellcheck disable=SC2016 # expanded by the inner shell
  $namespace sh -c '
    mount -t tmpfs -o size=64k tmpfs disk || exit 99
    echo old >disk/fig.pdf
    head -c 57344 /dev/zero >disk/filler 2>/dev/null
    "$1" --converter "$2" fig.vxt disk/fig.pdf >disk.out 2>&1
    echo "status $?" >>disk.out
    ls -A disk | tr "\n" " " >disk.left
    cat disk/fig.pdf >disk.kept' sh "$preview" "$conv"
  if grep -q 'No space left on device' disk.out && grep -q '^status 1$' disk.out; then pass
  else fail "full disk: $(tr '\n' ' ' <disk.out)"; fi
  if [ "$(cat disk.kept)" = old ] && [ "$(cat disk.left)" = "fig.pdf filler " ]; then pass
  else fail "full disk: left $(cat disk.left), the old figure reads $(head -c 20 disk.kept)"; fi
else
  echo "note: cannot mount a private tmpfs here; the full disk case is left out"
fi

# 4. From a checkout, as README shows it: its preview lines, word for
#    word, in a copy of the tracked files where `make demo` has built the
#    converter, with no vxtconv on the PATH.
if command -v git >/dev/null 2>&1 && git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  mkdir checkout
  (cd "$src" && git ls-files -z | xargs -0 cp --parents -t "$work/checkout")
  mkdir checkout/build
  cp "$conv" checkout/build/vxtconv
  grep '^    tools/vxtconv-preview ' "$src/README.md" | sed 's/ *#.*//' >readme-lines
  [ -s readme-lines ] || fail "README shows no preview line"
  while read -r line; do
    # shellcheck disable=SC2086 # the line is split as a shell splits it
    if (cd checkout && PATH=/usr/bin:/bin eval "$line" >../readme.out 2>&1); then pass
    else fail "README's '$line' in a checkout: $(tr '\n' ' ' <readme.out)"; fi
  done <readme-lines
else
  echo "note: $src is not a git checkout; README's preview lines are left out"
fi

# 5. Usage errors: status 2.
for args in "fig.vxt fig.jpg" "fig.vxt fig.png --format pdf" "fig.vxt second.vxt fig.vxt" \
            "fig.vxt --format gif" "fig.vxt --kanji jis" "fig.vxt --dvi --engine pdflatex"; do
  # shellcheck disable=SC2086 # the arguments are separate words
  pv $args >/dev/null 2>&1
  rc=$?
  if [ $rc -eq 2 ]; then pass; else fail "vxtconv-preview $args: status $rc, expected 2"; fi
done

# 6. Japanese text: the engine is a Japanese one with dvipdfmx (never
#    dvips), vxtconv tells the encoding (the gallery holds the same figure
#    in Shift_JIS and EUC-JP; the Shift_JIS one again with LF line ends),
#    and the labels are on the page as text: uplatex, or lualatex with
#    --pdf.
if command -v uplatex >/dev/null 2>&1 && command -v dvipdfmx >/dev/null 2>&1 &&
   [ -n "$(kpsewhich upjisr-h.tfm)" ]; then
  tr -d '\r' <"$src/examples/gallery/kanji.vxt" >kanji-lf.vxt
  for f in "$src/examples/gallery/kanji.vxt" "$src/examples/gallery/kanji-euc.vxt" kanji-lf.vxt; do
    n=$(basename "$f" .vxt)
    runs="pdf svg eps png"
    [ -n "$(kpsewhich luatexja-preset.sty)" ] && runs="$runs pdf--pdf"
    for run in $runs; do
      fmt=${run%--*} route= expected=e-upTeX
      [ "$run" = "$fmt" ] || route=--pdf expected=LuaHBTeX
      [ "$run" = svg ] && route=--via-tex
      k=keep-$n-$run
      if ! pv "$f" "$n-$run.$fmt" $route --keep $k >"$n-$run.err" 2>&1; then
        fail "$n ($run) failed: $(tr '\n' ' ' <"$n-$run.err")"; continue
      fi
      engine=$(head -n 1 $k/preview.log | sed 's/^This is \([^,]*\),.*/\1/')
      if [ "$engine" = "$expected" ]; then pass; else fail "$n ($run): set by $engine, expected $expected"; fi
      if [ -e $k/preview.ps ] || grep -q dvips $k/driver.out 2>/dev/null; then fail "$n ($run): went through dvips"; fi
      [ "$fmt" = pdf ] || continue
      case $(pdftotext "$n-$run.pdf" - 2>/dev/null | tr -d ' \n') in
        *日本語のラベル*ゴシック体*大きい*) pass ;;
        *) fail "$n ($run): the Japanese labels are not on the page: $(pdftotext "$n-$run.pdf" - | tr '\n' ' ')" ;;
      esac
    done
  done
  [ -n "$(kpsewhich luatexja-preset.sty)" ] || echo "note: luatexja is not installed; the lualatex route is left out"
  # and every export of it shows all of it, as the PDF of uplatex does
  if command -v rsvg-convert >/dev/null 2>&1; then
    jroutes="pdf eps svg png"
    [ -n "$(kpsewhich luatexja-preset.sty)" ] && jroutes="$jroutes pdf:--pdf png:--pdf"
    # shellcheck disable=SC2086 # the routes are separate words
    same_ink "$src/examples/gallery/kanji.vxt" $jroutes
  fi

  # Half-width katakana alone read as Shift_JIS and as EUC-JP alike, and
  # bytes valid in no encoding: vxtconv names the --kanji values and the
  # preview writes nothing.  As Shift_JIS the four bytes are the katakana
  # of "data", which uplatex sets, and which platex has not.  UTF-8 of
  # letters below U+0800 (the e acute of "cafe") is no Japanese text.
  vxt halfwidth.vxt '%,0,fixture,' 'M,2,1000,1000,' "K,0,$(printf '\303\336\260\300'),"
  vxt nonsense.vxt '%,0,fixture,' 'M,2,1000,1000,' "K,0,$(printf '\200\200'),"
  vxt latin.vxt '%,0,fixture,' 'M,2,1000,1000,' "S,0,$(printf 'caf\303\251'),"
  for f in halfwidth nonsense; do
    pv $f.vxt $f.pdf >$f.err 2>&1
    rc=$?
    if [ $rc -eq 1 ] && grep -q -- '--kanji=sjis' $f.err && [ ! -e $f.pdf ]; then pass
    else fail "$f: status $rc, expected 1 and the --kanji values: $(tr '\n' ' ' <$f.err)"; fi
  done
  if pv halfwidth.vxt halfwidth.pdf --kanji sjis --keep keep-halfwidth >halfwidth.err 2>&1; then
    text=$(pdftotext halfwidth.pdf - 2>/dev/null | tr -d ' \n\f')
    engine=$(head -n 1 keep-halfwidth/preview.log | sed 's/^This is \([^,]*\),.*/\1/')
    if [ "$text" = ﾃﾞｰﾀ ] && [ "$engine" = e-upTeX ]; then pass
    else fail "halfwidth --kanji sjis: set by $engine, the page reads '$text'"; fi
  else fail "halfwidth --kanji sjis: $(tr '\n' ' ' <halfwidth.err)"; fi
  if command -v platex >/dev/null 2>&1; then
    pv halfwidth.vxt halfwidth-p.pdf --kanji sjis --engine platex >halfwidth-p.err 2>&1
    if grep -q 'platex has no half-width katakana' halfwidth-p.err; then pass
    else fail "halfwidth --engine platex: no warning: $(tr '\n' ' ' <halfwidth-p.err)"; fi
  fi
  # (an accent that TeX puts over the e reads as U+0301 after it)
  text=
  pv latin.vxt latin.pdf --keep keep-latin >latin.err 2>&1 && text=$(pdftotext latin.pdf - 2>/dev/null | tr -d ' \n\f')
  if { [ "$text" = café ] || [ "$text" = "cafe$(printf '\314\201')" ]; } &&
     head -n 1 keep-latin/preview.log | grep -q '^This is pdfTeX'; then pass
  else fail "latin: not set by pdflatex as café but '$text': $(tr '\n' ' ' <latin.err)"; fi
  # A drawing made on a DOS machine: e acute is 0x82 in code page 850.
  # Named, it is set as the UTF-8 drawing above is.
  vxt dos.vxt '%,0,fixture,' 'M,2,1000,1000,' "S,0,$(printf 'caf\202'),"
  text=
  pv dos.vxt dos.pdf --encoding cp850 >dos.err 2>&1 && text=$(pdftotext dos.pdf - 2>/dev/null | tr -d ' \n\f')
  if [ "$text" = café ] || [ "$text" = "cafe$(printf '\314\201')" ]; then pass
  else fail "dos: --encoding cp850 not set as café but '$text': $(tr '\n' ' ' <dos.err)"; fi

  # Converted files in Shift_JIS and EUC-JP, told by their bytes or named
  # by --kanji, go through platex with the matching -kanji; with
  # half-width katakana through uplatex.
  "$conv" "$src/examples/gallery/kanji.vxt" kanji-sjis.tex >/dev/null 2>&1
  "$conv" "$src/examples/gallery/kanji-euc.vxt" kanji-euc.tex >/dev/null 2>&1
  "$conv" halfwidth.vxt halfwidth-sjis.tex >/dev/null 2>&1
  for how in "kanji-sjis:--kanji sjis:e-pTeX" kanji-sjis::e-pTeX kanji-euc::e-pTeX \
             "kanji-euc:--kanji euc:e-pTeX" "halfwidth-sjis:--kanji sjis:e-upTeX"; do
    f=${how%%:*} rest=${how#*:}
    opt=${rest%:*} expected=${rest#*:}
    case $f in halfwidth*) words=ﾃﾞｰﾀ ;; *) words=日本語のラベル ;; esac
    rm -rf keep-tex
    # shellcheck disable=SC2086 # no option or two words
    if pv $f.tex $f.pdf $opt --keep keep-tex >$f.err 2>&1 &&
       pdftotext $f.pdf - 2>/dev/null | tr -d ' \n' | grep -q "$words" &&
       head -n 1 keep-tex/preview.log | grep -q "^This is $expected,"; then pass
    else fail "$f.tex ($opt): not set by $expected: $(tr '\n' ' ' <$f.err)"; fi
  done
else
  echo "note: uplatex, dvipdfmx or the upTeX fonts are not installed; the Japanese cases are left out"
fi

finish
