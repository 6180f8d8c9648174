#!/bin/sh
# The platex check: Japanese labels in both sets of font commands (the
# default set and -ASCII), set by platex through the DVI back end and
# turned into PDF by dvipdfmx.  The labels must come out as Japanese text,
# not as the boxes that other engines show.
#
# usage: platex_check.sh VXTCONV SRCDIR
# exit status: 0 passed, 1 failed, 77 skipped (platex, dvipdfmx, gs or
# the pTeX fonts are not installed: Debian's texlive-lang-japanese).

conv=$1
src=$2
. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs texlive-lang-japanese platex dvipdfmx gs kpsewhich
need_files texlive-lang-japanese min10.tfm goth10.tfm

setup_work platex "$src" "$conv"
preview="$src/tools/vxtconv-preview"

# encoding_of FILE: the kanji encoding for platex: utf8 unless the file is
# not UTF-8, then euc or sjis, whichever it is.
encoding_of() {
  if iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; then echo utf8
  elif iconv -f EUC-JP -t UTF-8 "$1" >/dev/null 2>&1; then echo euc
  else echo sjis
  fi
}

# check NAME INPUT EXPECTED: compiles the converted picture INPUT, which
# must show the Japanese text EXPECTED (a word of it).
check() {
  name=$1 input=$2 expected=$3
  dir="$work/$name"
  if ! "$preview" "$input" --dvi --engine platex --kanji "$(encoding_of "$input")" \
       --no-render --keep "$dir" >"$dir.out" 2>&1; then
    fail "$name does not compile: $(tail -n 3 "$dir.out" | tr '\n' ' ')"
    return
  fi
  bad=$(grep -E '^! |Undefined control sequence|Missing character|LaTeX Font Warning|not loadable|shown as boxes' "$dir/preview.log" | head -n 3)
  bad="$bad$(grep -i 'warning' "$dir/driver.out" | head -n 3)"
  if [ -n "$bad" ]; then fail "$name: $bad"; else pass; fi
  # Ghostscript cannot map the glyphs of embedded CID fonts without a
  # ToUnicode table (which dvipdfmx does not write) back to text;
  # pdftotext reads them by their character collection.
  if command -v pdftotext >/dev/null 2>&1; then
    pdftotext "$dir/preview.pdf" "$dir/text.txt" 2>/dev/null
  else
    gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile="$dir/text.txt" "$dir/preview.pdf" 2>/dev/null
  fi
  if grep -F "$expected" "$dir/text.txt" >/dev/null; then pass
  else fail "$name: the text $expected is not on the page: $(tr '\n' ' ' <"$dir/text.txt")"; fi
}

kanji="$src/examples/gallery/kanji.vxt"
for set in none -ASCII -NOROTATE -ASCII,-NOROTATE,-SMALL; do
  opts=$(echo "$set" | sed 's/^none$//; s/,/ /g')
  name="kanji$(echo "$set" | sed 's/^none$//; s/,//g')"
  # shellcheck disable=SC2086 # the options are separate words
  if ! "$conv" "$kanji" "$work/$name.tex" $opts >"$work/$name.conv" 2>&1; then
    fail "$name: vxtconv failed: $(tail -n 2 "$work/$name.conv" | tr '\n' ' ')"
    continue
  fi
  check "$name" "$work/$name.tex" 日本語
done
check commands "$src/tests/latex/cases/commands.tex" xab
if [ -f "$src/examples/demo.vxt" ]; then
  if "$conv" "$src/examples/demo.vxt" "$work/demo.tex" >"$work/demo.conv" 2>&1; then
    check demo "$work/demo.tex" Time
  else
    fail "demo: vxtconv failed"
  fi
fi

finish
