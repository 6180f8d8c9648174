#!/bin/sh
# The CTAN upload that `make ctan` writes: one folder vxtconv/ holding the
# package, its README and the documentation's source as they are in latex/,
# and the documentation typeset, of the package's version.  Run by CI after
# `make ctan`.
#
# usage: ctan_check.sh ZIP SRCDIR
# exit status as tests/lib.sh says; skipped where unzip, pdfinfo or
# pdftotext is not installed.  KEEP=1 keeps the work directory.

. "$(dirname "$0")/../lib.sh"
need_args "ZIP SRCDIR" "$@"
[ -f "$1" ] || { echo "$0: there is no zip $1" >&2; exit 2; }
need_programs "unzip poppler-utils" unzip pdfinfo pdftotext
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
setup_work ctan "$2" ""
cd "$work" || exit 1

names=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
expected="vxtconv/README.md vxtconv/vxtconv.pdf vxtconv/vxtconv.sty vxtconv/vxtconv.tex "
if [ "$names" = "$expected" ]; then pass
else fail "the zip holds $names; expected $expected"; fi
unzip -q "$zip" || fail "cannot unpack $zip"
for f in README.md vxtconv.sty vxtconv.tex; do
  if cmp -s "vxtconv/$f" "$src/latex/$f"; then pass
  else fail "vxtconv/$f is not latex/$f"; fi
done

provides=$(sed -n 's|^\\ProvidesPackage{vxtconv}\[\([0-9/]*\) v\([0-9.]*\) .*|\1 \2|p' "$src/latex/vxtconv.sty")
date=${provides% *} version=${provides#* }
pages=$(pdfinfo vxtconv/vxtconv.pdf 2>/dev/null | sed -n 's/^Pages: *//p')
if [ "${pages:-0}" -ge 2 ]; then pass
else fail "vxtconv.pdf has ${pages:-no} pages"; fi
# The title with the version, and the README's sections and tables typeset.
case $(pdftotext vxtconv/vxtconv.pdf - 2>/dev/null | tr -s ' \n' '  ') in
  *"v$version of $date"*"Only converted pictures change"*"rtspecial"*"Sizes and styles"*) pass ;;
  *) fail "vxtconv.pdf is not the README of version $version ($date) typeset" ;;
esac

finish
