#!/bin/sh
# The layer check on trees of its own: it passes a tree whose includes run
# downward, and names an include that runs upward from a folder below a
# layer's own, and two units that include each other, once.
#
# usage: layers_check_test.sh

here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
make_work layers-test

# tree NAME FILE=INCLUDE...: a tree $work/NAME/src whose FILE holds an
# include of INCLUDE ("" for none).
tree() {
  root=$work/$1/src
  shift
  for entry in "$@"; do
    file=${entry%%=*}
    mkdir -p "$root/$(dirname "$file")"
    [ -n "${entry#*=}" ] && echo "#include \"${entry#*=}\"" >>"$root/$file"
    touch "$root/$file"
  done
}

# expect NAME STATUS LINE...: the check on tree NAME ends with STATUS and
# prints every LINE, and no other FAIL line.
expect() {
  name=$1 status=$2
  shift 2
  # A check that fails keeps its work directory: keep it inside ours.
  TMPDIR=$work sh "$here/layers_check.sh" "$work/$name" >"$work/$name.out" 2>&1
  got=$?
  [ "$got" -eq "$status" ] || fail "$name: status $got, not $status"
  for line in "$@"; do
    grep -qxF "$line" "$work/$name.out" || fail "$name: no line '$line'"
  done
  fails=$(grep -c '^FAIL' "$work/$name.out")
  [ "$fails" -eq $# ] || fail "$name: $fails FAIL lines, not $#"
  pass
}

tree downward base/a.h= base/a.cc=base/a.h record/r.h=base/a.h \
  platform/deep/p.cc=p.h platform/deep/p.h=base/a.h text/t_test.cc=test_support/f.h
expect downward 0

tree upward base/a.h= platform/deep/bad.h=run/x.h run/x.h=
expect upward 1 "FAIL: platform/deep/bad.h includes run/, which platform may not reach"

tree pair text/p.h= text/p.cc=text/q.h text/q.h= text/q.cc=p.h text/p_test.cc=text/p.h
expect pair 1 "FAIL: text/p and text/q include each other"

finish
