#!/bin/sh
# A drawing of 20,000 records, whose picture fills many of the writer's buffers, converts to
# the exact picture, into a new file and over the earlier one, and on standard output into a
# file, after a file's text and through a pipe; the room reserved for the output is the
# picture's own, with no block past its end.
#
# usage: large_drawing_check.sh VXTCONV
. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV" "$@"
conv=$(realpath "$1")
check_name=large-drawing
make_work large-drawing
records=20000

crlf() { printf '%s\r\n' "$@"; }

# Each L record of the small drawing of the good_file case writes the same two lines, and the
# picture's frame stays that of one.
{
  crlf " Vextal VXT file" "written by a loop"
  i=0
  while [ $i -lt $records ]; do crlf "L,4,100,200,300,400,"; i=$((i + 1)); done
} > "$work/fig.vxt"
{
  crlf "% Output of vxtcon(v)" "%  horizontal: 2 mm" "%  vertical  : 2 mm" \
       "\\unitlength=.01mm" "\\begin{picture}(200,200)(100,-400)" "%"
  i=0
  while [ $i -lt $records ]; do crlf "% line" "\\path(100,-200)(300,-400)"; i=$((i + 1)); done
  crlf "%" "\\end{picture}"
} > "$work/want.tex"
# 40,000 work lines, a star after every 40000 / 80 + 1 = 501st of them: 79 stars.
{
  echo "Vextal File Converter from VXT to 'eepic.style' (ver. 0.5e) 2/25/1998"
  printf '%079d\n' 0 | tr 0 '*'
} > "$work/want.err"

# Blocks of the file system's size: no more than the picture needs.
expect_no_block_past_end() {
  set -- $(stat -c '%s %b %B %o' "$work/out.tex")
  size=$1 allocated=$(($2 * $3)) block=$4
  needed=$(( (size + block - 1) / block * block ))
  if [ $allocated -le $needed ]; then pass; else fail "$round: $allocated bytes taken for $size"; fi
}

expect_result() {
  if [ $status -eq 0 ] && cmp -s "$work/$1" "$work/out.tex" &&
     cmp -s "$work/want.err" "$work/got.err"; then
    pass
  else
    fail "$round: exit status $status, or the picture or standard error differs"
  fi
}

for round in new replaced; do
  (cd "$work" && TMPDIR=$work "$conv" fig out 2> got.err)
  status=$?
  expect_result want.tex
  expect_no_block_past_end
done

for round in "> file" "> the same file"; do
  (cd "$work" && TMPDIR=$work "$conv" fig > out.tex 2> got.err)
  status=$?
  expect_result want.tex
  expect_no_block_past_end
done

round=">> file"
printf 'kept\r\n' > "$work/out.tex"
{ printf 'kept\r\n'; cat "$work/want.tex"; } > "$work/want-appended.tex"
(cd "$work" && TMPDIR=$work "$conv" fig >> out.tex 2> got.err)
status=$?
expect_result want-appended.tex
expect_no_block_past_end

round="| cat > file"
(cd "$work" && { TMPDIR=$work "$conv" fig 2> got.err; echo $? > status; } | cat > out.tex)
status=$(cat "$work/status")
expect_result want.tex

# Messages to a file are held and handed on in large pieces: the banner goes out before the
# picture, the row of stars after it.
round="> file 2>&1"
{ head -n 1 "$work/want.err"; cat "$work/want.tex"; tail -n 1 "$work/want.err"; } \
  > "$work/want-both.tex"
(cd "$work" && TMPDIR=$work "$conv" fig > out.tex 2>&1)
status=$?
: > "$work/got.err"
: > "$work/want.err"
expect_result want-both.tex
finish
