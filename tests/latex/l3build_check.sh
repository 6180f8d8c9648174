#!/bin/sh
# The package's regression tests: l3build compares the log of each test
# in latex/testfiles (NAME.lvt) with the log it must give (NAME.tlg, or
# NAME.ENGINE.tlg where the engines differ), under every engine of
# latex/build.lua.
#
# usage: l3build_check.sh SRCDIR BUILDDIR [-cCONFIG] [TEST...]
# Without TEST names every test runs; -cconfig-ptex runs those of
# latex/testfiles-ptex under platex.  BUILDDIR holds l3build's files
# (kept for a failure: the .diff files in BUILDDIR/test).
# exit status: 0 passed, 1 failed, 77 skipped (l3build is not installed).

. "$(dirname "$0")/../lib.sh"
need_args "SRCDIR BUILDDIR" "$@"
need_programs "texlive-latex-extra texlive-luatex texlive-xetex" l3build latex pdflatex xelatex lualatex
case " $* " in
  *" -cconfig-ptex "*) need_programs texlive-lang-japanese platex ;;
esac
src=$(cd "$1" && pwd) || exit 2
mkdir -p "$2" || exit 1
VXTCONV_L3BUILD_DIR=$(cd "$2" && pwd)
export VXTCONV_L3BUILD_DIR
shift 2
cd "$src/latex" || exit 2
# l3build's own summary names the .diff file of each failing test.
l3build check -q "$@"
