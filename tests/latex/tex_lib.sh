# Shared by the LaTeX checks (sourced after tests/lib.sh and setup_work):
# running LaTeX with the package of this checkout, the drivers and
# Ghostscript, and the one image reader, pgm.py.

# tex_compile DIR FILE.tex ENGINE [ENGINE OPTIONS]: compiles in DIR, with
# the package from $src/latex first on TeX's path; 0 when the run ended
# without an error.
tex_compile() {
  tex_dir=$1 tex_file=$2
  shift 2
  (cd "$tex_dir" && TEXINPUTS="$src/latex:" "$@" -interaction=nonstopmode -halt-on-error "$tex_file" >/dev/null 2>&1)
}

# tex_trouble LOG: the first lines of LOG that show an error, an undefined
# command, a missing character or font, or a warning of the package;
# nothing for a clean run.
tex_trouble() {
  grep -E '^! |Undefined control sequence|Missing character|LaTeX Font Warning|Package vxtconv Warning' "$1" | head -n 3
}

# tex_dvips DIR NAME: DIR/NAME.dvi as DIR/NAME.ps; 0 when dvips said nothing.
tex_dvips() {
  dvips -q -o "$1/$2.ps" "$1/$2.dvi" >"$1/$2.dvips" 2>&1 && [ ! -s "$1/$2.dvips" ]
}

# gs_bbox DOC: "x0 y0 x1 y1", the box of the ink of the first page of a
# PostScript or PDF file, in big points; nothing for a blank page.
gs_bbox() {
  gs -q -dSAFER -dBATCH -dNOPAUSE -dLastPage=1 -sDEVICE=bbox "$1" 2>&1 | sed -n 's/^%%HiResBoundingBox: //p'
}

# gs_render DOC OUT DPI [gs options]: the pages of DOC as raw grey maps
# (P5) OUT, which holds %d for the page number where there are several.
gs_render() {
  doc=$1 out=$2 dpi=$3
  shift 3
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r"$dpi" "$@" -sOutputFile="$out" "$doc" 2>/dev/null
}

# pgm MODE ARGS...: the image reader (see pgm.py for the modes).
pgm() { python3 "$src/tests/latex/pgm.py" "$@"; }
