#!/bin/sh
# The script checks' library under each shell that runs it (sh and bash):
# a check with a missing argument ends 2 with its usage, a skipped one 77,
# and the work directory goes on success, on a skip and on an interrupt,
# and stays on a failure or with KEEP, with the on_exit commands run in
# every case.
#
# usage: lib_test.sh

lib=$(cd "$(dirname "$0")" && pwd)/lib.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/vxtconv-lib-test.XXXXXX") || exit 1
trap 'rm -rf "$scratch"' EXIT
checks=0
failures=0

# A check that records its work directory in $scratch/work and whose
# on_exit command leaves $scratch/hook, then does what its argument says.
cat >"$scratch/check.sh" <<EOF
. "$lib"
need_args "FIRST SECOND" "\$@"
setup_work lib-test "$scratch" "\$1"
on_exit 'echo hook >"$scratch/hook"'
echo "\$work" >"$scratch/work"
touch "\$work/file"
chmod 500 "\$work"
case \$2 in
  pass) pass; finish ;;
  fail) pass; fail "on purpose"; finish ;;
  skip) need_programs no-such-package vxtconv-no-such-program ;;
  wait) echo >"$scratch/waiting"; while :; do sleep 0.1; done ;;
esac
EOF

# expect SHELL WHAT STATUS KEPT ARG...: runs the check under SHELL; it
# must end with STATUS, leave its work directory if KEPT is "kept", and
# run its on_exit command (when it got as far).
expect() {
  sh=$1 what=$2 want=$3 kept=$4
  shift 4
  rm -f "$scratch/work" "$scratch/hook" "$scratch/waiting"
  if [ "$1" = wait ]; then
    # A shell started in the background ignores INT unless told otherwise.
    env --default-signal=INT $sh "$scratch/check.sh" x wait >"$scratch/out" 2>&1 &
    pid=$!
    n=0
    while [ ! -f "$scratch/waiting" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    kill -"$what" $pid
    # A check that does not end on the signal is stopped after 5 seconds.
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
    kill -0 $pid 2>/dev/null && { echo "did not end on SIG$what" >>"$scratch/out"; kill -KILL $pid; }
    wait $pid
  else
    $sh "$scratch/check.sh" "$@" >"$scratch/out" 2>&1
  fi
  got=$?
  bad=
  [ $got -eq "$want" ] || bad="ended $got, not $want"
  if [ "$want" -eq 2 ] && ! grep -q "^usage: .*check.sh FIRST SECOND" "$scratch/out"; then
    bad="$bad; no usage"
  fi
  if [ -f "$scratch/work" ]; then
    w=$(cat "$scratch/work")
    if [ "$kept" = kept ] && [ ! -f "$w/file" ]; then bad="$bad; the work directory went"; fi
    if [ "$kept" != kept ] && [ -e "$w" ]; then bad="$bad; the work directory stayed"; fi
    [ -f "$scratch/hook" ] || bad="$bad; the on_exit command did not run"
    chmod -R u+rwx "$w" 2>/dev/null
    rm -rf "$w"
  fi
  checks=$((checks + 1))
  if [ -n "$bad" ]; then
    failures=$((failures + 1))
    echo "FAIL: $sh, $what: ${bad#; }"
    sed 's/^/    /' "$scratch/out"
  fi
}

for sh in sh bash; do
  command -v $sh >/dev/null 2>&1 || continue
  expect $sh "no arguments" 2 - ''
  expect $sh "an empty argument" 2 - '' pass
  expect $sh passed 0 gone x pass
  expect $sh failed 1 kept x fail
  export KEEP=1
  expect $sh "passed with KEEP" 0 kept x pass
  unset KEEP
  expect $sh skipped 77 gone x skip
  expect $sh TERM 143 gone wait
  expect $sh INT 130 gone wait
  expect $sh HUP 129 gone wait
done
echo "library checks: $((checks - failures)) passed, $failures failed"
[ $failures -eq 0 ]
