#!/bin/sh
# Every C++ file of src/, fuzz/ and tests/ is laid out as .clang-format
# at the top of the tree says: clang-format changes none of its lines.
# Files that a tool writes (their head says "Written by tools/..." or
# that they are not to be edited) are left to the tool.  CLANG_FORMAT names another clang-format binary.
#
# usage: format_check.sh SRCDIR
# exit status as tests/lib.sh says; skipped when clang-format is missing.

. "$(dirname "$0")/lib.sh"
need_args "SRCDIR" "$@"
check_name=format
clang_format=${CLANG_FORMAT:-clang-format}
need_programs "clang-format" "$clang_format"
cd "$1" || exit 2
[ -f .clang-format ] || { echo "$0: $1 has no .clang-format" >&2; exit 2; }
make_work format

find src fuzz tests -type f \( -name '*.cc' -o -name '*.h' -o -name '*.cpp' -o -name '*.hpp' \) \
  -not -path 'fuzz/corpus/*' | LC_ALL=C sort >"$work/files"
[ -s "$work/files" ] || fail "no C++ file under src, fuzz or tests"
while read -r file; do
  if head -n 5 "$file" | grep -qiE 'written by tools/|not to be edited|do not edit'; then
    continue
  fi
  # The file's own path, so that clang-format finds .clang-format above it.
  if ! "$clang_format" "$file" >"$work/formatted" 2>"$work/error"; then
    fail "$file: $clang_format failed: $(head -n 1 "$work/error")"
    continue
  fi
  if cmp -s "$file" "$work/formatted"; then
    pass
  else
    lines=$(diff "$file" "$work/formatted" | grep -c '^<')
    fail "$file: $lines lines differ from $clang_format's layout (clang-format -i $file)"
  fi
done <"$work/files"
finish
