#!/bin/bash
# Runs the converter on every case folder and compares status, standard output, standard
# error and the files left behind with the expected bytes.
#
#   case/note            why the case exists
#   case/args            the arguments, one per line
#   case/in/             files copied into the empty working directory
#   case/setup           optional shell script run there first
#   case/stdin           optional bytes handed to standard input through a pipe (else /dev/null)
#   case/expect/status   the exit status
#   case/expect/stderr   standard error (empty when absent)
#   case/expect/stdout   standard output (empty when absent)
#   case/expect/files/   files that must be there afterwards, byte for byte
#   case/expect/absent   names that must not be there afterwards
#
# usage: run_cases.sh VXTCONV CASES
set -u
. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV CASES" "$@"
binary=$(realpath "$1")
cases=$2
check_name=end-to-end
make_work e2e

check() {  # label expected-file actual-file
  if ! cmp -s "$2" "$3"; then
    echo "  $1 differs:"
    diff <(od -c "$2") <(od -c "$3") | head -20 | sed 's/^/    /'
    return 1
  fi
}

run_case() {
  local dir=$1 run tmp ok=0
  run=$work/$(basename "$dir")
  tmp=$run.tmp
  mkdir "$run" "$tmp" || return 1
  [ -d "$dir/in" ] && cp -a "$dir/in/." "$run/"
  [ -f "$dir/setup" ] && (cd "$run" && bash "$dir/setup")
  local args=()
  [ -f "$dir/args" ] && mapfile -t args < "$dir/args"
  if [ -f "$dir/stdin" ]; then
    (cd "$run" && TMPDIR=$tmp "$binary" "${args[@]}" > "$tmp.out" 2> "$tmp.err" < <(cat "$dir/stdin"))
  else
    (cd "$run" && TMPDIR=$tmp "$binary" "${args[@]}" > "$tmp.out" 2> "$tmp.err" < /dev/null)
  fi
  echo $? > "$tmp.status"
  check status "$dir/expect/status" "$tmp.status" || ok=1
  local want_err=$dir/expect/stderr
  [ -f "$want_err" ] || want_err=/dev/null
  check stderr "$want_err" "$tmp.err" || ok=1
  if [ -f "$dir/expect/stdout" ]; then check stdout "$dir/expect/stdout" "$tmp.out" || ok=1
  elif [ -s "$tmp.out" ]; then echo "  unexpected standard output"; ok=1; fi
  if [ -d "$dir/expect/files" ]; then
    for f in "$dir"/expect/files/*; do
      check "file $(basename "$f")" "$f" "$run/$(basename "$f")" || ok=1
    done
  fi
  if [ -f "$dir/expect/absent" ]; then
    while read -r name; do
      [ -e "$run/$name" ] && { echo "  $name should not exist"; ok=1; }
    done < "$dir/expect/absent"
  fi
  if [ -n "$(ls -A "$tmp")" ] || ls -A "$run" | grep -q 'vxtconv-'; then
    echo "  a temporary file was left behind"; ok=1
  fi
  chmod -R u+w "$run" 2>/dev/null
  # A failed case's files stay in the work directory, which then stays too.
  [ $ok -eq 0 ] && rm -rf "$run" "$tmp" "$tmp.out" "$tmp.err" "$tmp.status"
  return $ok
}

for dir in "$cases"/*/; do
  dir=${dir%/}
  if out=$(run_case "$dir"); then
    pass
  else
    fail "$(basename "$dir"): $(head -1 "$dir/note")"
    echo "$out"
  fi
done
finish
