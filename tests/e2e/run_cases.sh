#!/bin/bash
# Runs the converter on every case folder and compares status, standard output, standard
# error and the files left behind with the expected bytes.
#
#   case/note            why the case exists
#   case/args            the arguments, one per line
#   case/in/             files copied into the empty working directory
#   case/setup           optional shell script run there first
#   case/expect/status   the exit status
#   case/expect/stderr   standard error (empty when absent)
#   case/expect/stdout   standard output (empty when absent)
#   case/expect/files/   files that must be there afterwards, byte for byte
#   case/expect/absent   names that must not be there afterwards
set -u
binary=$(realpath "$1")
cases=$2
passed=0
failed=0

check() {  # label expected-file actual-file
  if ! cmp -s "$2" "$3"; then
    echo "  $1 differs:"
    diff <(od -c "$2") <(od -c "$3") | head -20 | sed 's/^/    /'
    return 1
  fi
}

run_case() {
  local dir=$1 work tmp ok=0
  work=$(mktemp -d)
  tmp=$(mktemp -d)
  [ -d "$dir/in" ] && cp -a "$dir/in/." "$work/"
  [ -f "$dir/setup" ] && (cd "$work" && bash "$dir/setup")
  local args=()
  [ -f "$dir/args" ] && mapfile -t args < "$dir/args"
  (cd "$work" && TMPDIR=$tmp "$binary" "${args[@]}" > "$tmp.out" 2> "$tmp.err" < /dev/null)
  echo $? > "$tmp.status"
  check status "$dir/expect/status" "$tmp.status" || ok=1
  local want_err=$dir/expect/stderr
  [ -f "$want_err" ] || want_err=/dev/null
  check stderr "$want_err" "$tmp.err" || ok=1
  if [ -f "$dir/expect/stdout" ]; then check stdout "$dir/expect/stdout" "$tmp.out" || ok=1
  elif [ -s "$tmp.out" ]; then echo "  unexpected standard output"; ok=1; fi
  if [ -d "$dir/expect/files" ]; then
    for f in "$dir"/expect/files/*; do
      check "file $(basename "$f")" "$f" "$work/$(basename "$f")" || ok=1
    done
  fi
  if [ -f "$dir/expect/absent" ]; then
    while read -r name; do
      [ -e "$work/$name" ] && { echo "  $name should not exist"; ok=1; }
    done < "$dir/expect/absent"
  fi
  if [ -n "$(ls -A "$tmp")" ] || ls -A "$work" | grep -q 'vxtconv-'; then
    echo "  a temporary file was left behind"; ok=1
  fi
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work" "$tmp" "$tmp.out" "$tmp.err" "$tmp.status"
  return $ok
}

for dir in "$cases"/*/; do
  dir=${dir%/}
  if out=$(run_case "$dir"); then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAIL $(basename "$dir"): $(head -1 "$dir/note")"
    echo "$out"
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
