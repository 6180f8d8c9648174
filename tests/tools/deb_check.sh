#!/bin/sh
# The Debian package as a user meets it, on this machine (as root): after
# `apt-get install ./vxtconv_*.deb` the converter, the preview, the man
# pages, the LaTeX package and its documentation work with no further
# step; after `apt-get remove vxtconv` nothing of them is left, in the file
# system or in TeX's file index.  Run by CI after the tests; it installs and
# removes the package, so it is no CTest test.
#
# usage: deb_check.sh DEB SRCDIR
# exit status as tests/lib.sh says; skipped when not root, where apt-get
# or latex is missing, or when vxtconv is installed already.  KEEP=1 keeps
# the work directory.

. "$(dirname "$0")/../lib.sh"
need_args "DEB SRCDIR" "$@"
[ -f "$1" ] || { echo "$0: there is no package $1" >&2; exit 2; }
need_programs "apt texlive-latex-base" apt-get dpkg-deb latex pdflatex kpsewhich texdoc
[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
if dpkg-query -W -f='${db:Status-Status}' vxtconv 2>/dev/null | grep -qx installed; then
  skip "vxtconv is installed already; this check installs and removes it itself"
fi
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
setup_work deb "$2" ""
cd "$work" || exit 1
# Whatever happens, the machine is left without the package.
on_exit 'apt-get remove -y -qq vxtconv >/dev/null 2>&1'

# user COMMAND...: as a user's shell runs it: the system's PATH, no search
# path of TeX's, HOME of its own.
mkdir home
user() { env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME="$work/home" LC_ALL=C.UTF-8 "$@"; }

# The places where the package puts anything, before it comes.
places="/usr/bin /usr/share/man/man1 /usr/share/doc /usr/share/texmf /usr/share/bash-completion /usr/share/lintian"
# shellcheck disable=SC2086 # one word per place
find $places | sort >before.list

# The package's version is the one of \ProvidesPackage, as Debian writes it.
version=$(sed -n 's|^\\ProvidesPackage{vxtconv}\[[0-9/]* v\([0-9.]*\) .*|\1|p' "$src/latex/vxtconv.sty")
if [ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ]; then pass
else fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version-1"; fi

if DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >install.out 2>&1; then pass
else fail "apt-get install: $(tail -n 5 install.out | tr '\n' ' ')"; finish; fi

# Installed: everything on the system's own paths.
printf ' Vextal VXT file\r\ntest figure\r\n%%,0,fixture,\r\nL,4,1000,1000,5000,3000,\r\nM,2,2000,2500,\r\nS,0,Ab,\r\n' >fig.vxt
if user vxtconv fig.vxt fig.tex >convert.out 2>&1 && grep -q '^\\begin{picture}(4000,2000)(1000,-3000)' fig.tex; then pass
else fail "vxtconv on the PATH cannot convert: $(tr '\n' ' ' <convert.out)"; fi
if [ "$(user kpsewhich vxtconv.sty)" = /usr/share/texmf/tex/latex/vxtconv/vxtconv.sty ]; then pass
else fail "kpsewhich finds '$(user kpsewhich vxtconv.sty)', not the installed package"; fi
printf '%s\n' '\documentclass{article}' '\usepackage{vxtconv}' '\begin{document}' \
  '\begin{figure}\centering\input{fig.tex}\caption{A figure}\end{figure}' '\end{document}' >doc.tex
for engine in latex pdflatex; do
  if user $engine -recorder -interaction=nonstopmode -halt-on-error doc.tex >/dev/null 2>&1 &&
     grep -q '^INPUT /usr/share/texmf/tex/latex/vxtconv/vxtconv.sty$' doc.fls; then pass
  else fail "$engine with the installed package: $(grep -m 1 '^!' doc.log)"; fi
done
doc=/usr/share/texmf/doc/latex/vxtconv/vxtconv.pdf
case $(user texdoc -l -M vxtconv 2>/dev/null) in
  *"$doc"*) pass ;;
  *) fail "texdoc vxtconv does not find $doc: $(user texdoc -l -M vxtconv 2>&1 | head -n 3 | tr '\n' ' ')" ;;
esac
if command -v pdftotext >/dev/null 2>&1; then
  case $(pdftotext "$doc" - 2>/dev/null | tr -s ' \n' '  ') in
    *"v$version of"*"Only converted pictures change"*) pass ;;
    *) fail "$doc is not the package's documentation of version $version" ;;
  esac
fi
for page in vxtconv vxtconv-preview; do
  if gzip -dc "/usr/share/man/man1/$page.1.gz" 2>/dev/null | head -n 1 | grep -q "\"vxtconv $version\""; then pass
  else fail "no compressed man page $page(1) of version $version"; fi
done
# As Debian has it: the copyright in its machine-readable form, a
# changelog of this version, the converter linked against the shared C
# and C++ libraries.
if head -n 1 /usr/share/doc/vxtconv/copyright 2>/dev/null |
   grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'; then pass
else fail "no copyright file in Debian's machine-readable form"; fi
if gzip -dc /usr/share/doc/vxtconv/changelog.Debian.gz 2>/dev/null | head -n 1 | grep -q "^vxtconv ($version-1) "; then pass
else fail "no changelog.Debian.gz that begins with version $version-1"; fi
case $(LC_ALL=C readelf -d /usr/bin/vxtconv 2>&1) in
  *'NEEDED'*'libstdc++'*|*'NEEDED'*'libc.so'*) pass ;;
  *) fail "/usr/bin/vxtconv is not linked against the shared C and C++ libraries" ;;
esac
# The bash completion, where bash-completion looks, offers the option words.
completions=$(pkg-config --variable=completionsdir bash-completion 2>/dev/null)
completions=${completions:-/usr/share/bash-completion/completions}
if [ -f "$completions/vxtconv" ] &&
   [ "$(user bash -c '. "$1"; COMP_WORDS=(vxtconv -NOR); COMP_CWORD=1; _vxtconv; echo "${COMPREPLY[*]}"' sh "$completions/vxtconv")" = -NOROTATE ]; then pass
else fail "no bash completion of vxtconv in $completions"; fi
if command -v gs >/dev/null 2>&1; then
  if user vxtconv-preview fig.vxt fig.pdf >preview.out 2>&1 && [ -s fig.pdf ]; then pass
  else fail "vxtconv-preview on the PATH: $(tr '\n' ' ' <preview.out)"; fi
fi

# Removed: not a file, a folder or an index entry left.
if apt-get remove -y -qq vxtconv >remove.out 2>&1; then pass
else fail "apt-get remove: $(tail -n 5 remove.out | tr '\n' ' ')"; fi
# shellcheck disable=SC2086 # one word per place
find $places | sort >after.list
if cmp -s before.list after.list; then pass
else fail "left behind or taken away: $(diff before.list after.list | grep '^[<>]' | head -n 5 | tr '\n' ' ')"; fi
if [ -z "$(dpkg-query -W -f='${db:Status-Abbrev}' vxtconv 2>/dev/null)" ]; then pass
else fail "dpkg keeps a record of vxtconv: $(dpkg-query -W -f='${db:Status-Abbrev}' vxtconv)"; fi
if [ -z "$(user kpsewhich vxtconv.sty)" ]; then pass
else fail "kpsewhich still finds $(user kpsewhich vxtconv.sty)"; fi
if grep -q vxtconv "$(readlink -f /usr/share/texmf/ls-R)"; then fail "/usr/share/texmf/ls-R still names vxtconv"
else pass; fi

finish
