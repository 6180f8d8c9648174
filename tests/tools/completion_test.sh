#!/bin/sh
# The bash completion of vxtconv, driven in bash as readline drives it:
# the option words in the case they are begun in, the long options that
# the converter's usage screen lists and the encoding's values, .vxt
# files first and the output's kind after them.
#
# usage: completion_test.sh VXTCONV SRCDIR
# exit status as tests/lib.sh says; skipped where bash is not installed.
# KEEP=1 keeps the work directory.

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR" "$@"
need_programs "bash" bash
setup_work completion "$2" "$1"
cd "$work" || exit 1
mkdir bin figs figs/sub
ln -s "$conv" bin/vxtconv
touch figs/a.vxt figs/B.VXT figs/c.tex figs/d.txt figs/e.svg figs/notvxt

# complete LINE: the words that completing LINE (the cursor at its end)
# offers, sorted, one line; "=" is a word of its own, as readline splits it.
cat >complete.bash <<'EOF'
[ -f /usr/share/bash-completion/bash_completion ] && [ -z "$PLAIN" ] &&
  . /usr/share/bash-completion/bash_completion
. "$COMPLETION"
line=$1
COMP_LINE=$line COMP_POINT=${#line}
read -r -a COMP_WORDS <<<"${line//=/ = }"
[[ $line == *' ' ]] && COMP_WORDS+=('')
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
_vxtconv vxtconv "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
[ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
EOF
complete() {
  (cd figs && PATH="$work/bin:$PATH" COMPLETION="$src/packaging/bash-completion/vxtconv" \
    bash ../complete.bash "$1" 2>&1)
}

# line | expected words (each followed by a blank)
cases='vxtconv -|-ASCII -INTERACTIVE -NOBLCKNARRW -NOROTATE -SMALL -WIDE 
vxtconv -NO|-NOBLCKNARRW -NOROTATE 
vxtconv -no|-noblcknarrw -norotate 
vxtconv -Wi|-wide 
vxtconv a.vxt -s|-small 
vxtconv -5|
vxtconv --|--encoding --help --kanji --quiet --strict --svg --version 
vxtconv --st|--strict 
vxtconv --enc|--encoding= 
vxtconv --kanji=|auto cp1252 cp437 cp850 euc latin1 sjis utf8 
vxtconv --encoding=u|utf8 
vxtconv --encoding=cp|cp1252 cp437 cp850 
vxtconv --kanji |auto cp1252 cp437 cp850 euc latin1 sjis utf8 
vxtconv |B.VXT a.vxt sub 
vxtconv a|a.vxt 
vxtconv -50 --kanji sjis |B.VXT a.vxt sub 
vxtconv --kanji=sjis |B.VXT a.vxt sub 
vxtconv a.vxt |c.tex sub 
vxtconv a.vxt --svg |e.svg sub 
vxtconv --quiet a.vxt c.tex -w|-wide '
for plain in '' 1; do
  echo "$cases" | while IFS='|' read -r line expected; do
    got=$(PLAIN=$plain complete "$line")
    if [ "$got" = "$expected" ]; then echo PASS
    else echo "FAIL: '$line'${plain:+ without bash-completion}: offers '$got', expected '$expected'"; fi
  done
  [ -f /usr/share/bash-completion/bash_completion ] ||
    { echo "note: bash-completion is not installed; the completion is tried alone"; break; }
done >cases.out
passed=$((passed + $(grep -c '^PASS' cases.out)))
failed=$((failed + $(grep -c '^FAIL' cases.out)))
grep -v '^PASS' cases.out

finish
