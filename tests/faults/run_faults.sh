#!/bin/bash
# Fault injection with the real converter: full disks, file-size limits, missing and read-only
# places, unreadable and vanishing inputs, a huge record line, ten million records, and eight
# runs at once in one directory.
#
#   run_faults.sh VXTCONV VANISH_ON_OPEN_LIBRARY
#
# Every failing case must show the failure's message, end with status 1, create no output,
# leave an existing output as it was, and leave no work file or temporary output behind.
# Cases that need an unprivileged user or a private tmpfs are reported as SKIP when the
# machine cannot give them; the script then ends with status 77 (no case passes silently).
set -u
converter=$(realpath "$1")
vanish_library=$(realpath "$2")

root=$(mktemp -d /tmp/vxtconv-faults.XXXXXX)
chmod 755 "$root"
trap 'chmod -R u+rwx "$root" 2>/dev/null; rm -rf "$root"' EXIT
# A copy that an unprivileged user can reach whatever the permissions of the build tree.
cp "$converter" "$root/vxtconv"
chmod 755 "$root/vxtconv"
exe=$root/vxtconv
passed=0 failed=0 skipped=0 failures=() skips=()

banner="Vextal File Converter from VXT to 'eepic.style' (ver. 0.5e) 2/25/1998"
header=$' Vextal VXT file\r\nwritten by the fault tests\r\n'
old_output=$'an earlier output\r\n'

# --- Expected pictures, worked out by hand ------------------------------------------------

# The picture of a figure that draws nothing: the box keeps its start values.
blank_head() {
  printf '%% Output of vxtcon(v)\r\n%%  horizontal:-210 mm\r\n%%  vertical  :-210 mm\r\n'
  printf '\\unitlength=.01mm\r\n\\begin{picture}(-21000,-21000)(21000,0)\r\n%%\r\n'
}
trailer() { printf '%%\r\n\\end{picture}\r\n'; }

# L,4,100,200,300,400: the points (100,-200) and (300,-400) give a box 200 by 200.
line_picture() {
  printf '%% Output of vxtcon(v)\r\n%%  horizontal: 2 mm\r\n%%  vertical  : 2 mm\r\n'
  printf '\\unitlength=.01mm\r\n\\begin{picture}(200,200)(100,-400)\r\n%%\r\n'
  printf '%% line\r\n\\path(100,-200)(300,-400)\r\n'
  trailer
}
line_figure() { printf '%s' "$header"; printf 'L,4,100,200,300,400,\r\n'; }

# N comment records "X,0,a," and the picture they give.
comment_figure() { printf '%s' "$header"; yes $'X,0,a,\r' | head -n "$1"; }
comment_picture() { blank_head; yes $'%X,0,a\r' | head -n "$1"; trailer; }

# --- Running and checking ------------------------------------------------------------------

# Starts a case: a fresh directory (where the converter runs) and a fresh TMPDIR.
begin() {
  name=$1 problems=()
  dir=$root/$name/dir tmp=$root/$name/tmp
  mkdir -p "$dir" "$tmp"
  out=$root/$name/stdout err=$root/$name/stderr
  prefix=()
}

# Runs the converter in $dir with TMPDIR=$tmp and the arguments given; sets $status.
convert() {
  (cd "$dir" && exec env TMPDIR="$tmp" "${prefix[@]}" "$exe" "$@") >"$out" 2>"$err" </dev/null
  status=$?
}

# The same under a file-size limit of $1 kilobytes.
convert_limited() {
  local blocks=$1
  shift
  (cd "$dir" && ulimit -f "$blocks" && exec env TMPDIR="$tmp" "$exe" "$@") >"$out" 2>"$err" </dev/null
  status=$?
}

problem() { problems+=("$*"); }

# The general failure message with the text $1 (and the address $2 when it is known).
expect_failure() {
  local text=$1 address=${2:-}
  [ -n "$address" ] || address='[0-9A-F]{4}:[0-9A-F]{4}'
  [ "$status" -eq 1 ] || problem "exit status $status, expected 1"
  grep -Eqx "$text in module VXTCONVM at address $address" "$err" ||
    problem "no message '$text in module VXTCONVM at address ${2:-XXXX:XXXX}'; stderr: $(head -c 300 "$err")"
}

expect_success() {
  [ "$status" -eq 0 ] || problem "exit status $status; stderr: $(head -c 300 "$err")"
}

# $1 must hold exactly the bytes that the command $2... prints.
expect_content() {
  local file=$1
  shift
  if [ ! -f "$file" ]; then problem "$(basename "$file") missing"; return; fi
  cmp -s "$file" <("$@") || problem "$(basename "$file") differs from the expected picture"
}

expect_absent() {
  local f
  for f in "$@"; do [ -e "$f" ] || [ -L "$f" ] && problem "$(basename "$f") should not exist"; done
  return 0
}

expect_old_output() {
  cmp -s "$1" <(printf '%s' "$old_output") || problem "the earlier output $(basename "$1") was changed"
}

# No work file in TMPDIR and no temporary output anywhere in the case directory.
expect_no_leftovers() {
  local left
  left=$(find "$tmp" "$dir" -mindepth 1 \( -name 'vxtconv-work-*' -o -name '*.vxtconv-*' \) 2>/dev/null)
  [ -z "$(ls -A "$tmp" 2>/dev/null)" ] || left+=" $(ls -A "$tmp")"
  [ -z "$left" ] || problem "left behind: $left"
}

end() {
  if [ ${#problems[@]} -eq 0 ]; then
    echo "PASS $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name"
    printf '    %s\n' "${problems[@]}"
    failed=$((failed + 1))
    failures+=("$name")
  fi
  chmod -R u+rwx "$root/$name" 2>/dev/null
  rm -rf "${root:?}/${name:?}"
}

skip() {
  echo "SKIP $name: $*"
  skipped=$((skipped + 1))
  skips+=("$name")
  chmod -R u+rwx "$root/$name" 2>/dev/null
  rm -rf "${root:?}/${name:?}"
}

# How to run as a user whom permission bits stop: ourselves when we are not root, else nobody.
unprivileged=()
unprivileged_reason=
if [ "$(id -u)" -ne 0 ]; then
  unprivileged=()
elif command -v setpriv >/dev/null && setpriv --reuid=nobody --regid=nogroup --clear-groups true 2>/dev/null; then
  unprivileged=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
elif command -v runuser >/dev/null && runuser -u nobody -- true 2>/dev/null; then
  unprivileged=(runuser -u nobody --)
else
  unprivileged_reason="running as root and cannot switch to an unprivileged user"
fi
# Hands the case directory to that user.
give_away() {
  [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$root/$name"
  prefix=("${unprivileged[@]}")
}

# A private mount namespace with a small tmpfs, when the machine allows one.
# Without root a user namespace may still allow the mount.
small_tmpfs_reason=
namespace=(unshare -m)
[ "$(id -u)" -eq 0 ] || namespace=(unshare -r -m)
if ! command -v unshare >/dev/null; then
  small_tmpfs_reason="needs unshare to mount a private tmpfs"
elif ! "${namespace[@]}" sh -c 'mount -t tmpfs -o size=64k tmpfs /mnt' 2>/dev/null; then
  small_tmpfs_reason="cannot mount a private tmpfs here (no root, no user namespace)"
fi

# --- Full disks -------------------------------------------------------------------------------

begin output_on_dev_full
line_figure >"$dir/fig.vxt"
ln -s /dev/full "$dir/out.tex"
convert fig out
expect_failure "Disk full"
[ "$(readlink "$dir/out.tex")" = /dev/full ] || problem "out.tex is no longer the link to /dev/full"
expect_no_leftovers
end

# Without an output name the picture goes to standard output, here a full device.
begin console_on_dev_full
line_figure >"$dir/fig.vxt"
(cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig) >/dev/full 2>"$err" </dev/null
status=$?
expect_failure "Disk full"
expect_no_leftovers
end

# The tmpfs lives in its own mount namespace, so nothing stays mounted whatever happens.
in_small_tmpfs() {  # SIZE COMMANDS: runs COMMANDS with $mnt mounted as a tmpfs of SIZE
  mnt=$root/$name/mnt
  mkdir -p "$mnt"
  status=$("${namespace[@]}" bash -c '
    mount -t tmpfs -o size="$1" tmpfs "$2" || exit 99
    cd "$3" && eval "$4"
    echo "$status"' _ "$1" "$mnt" "$dir" "$2" 2>/dev/null)
  status=${status:-99}
}
export_for_tmpfs() { export exe tmp out err old_output; }

begin output_on_full_tmpfs
if [ -n "$small_tmpfs_reason" ]; then skip "$small_tmpfs_reason"; else
  comment_figure 20000 >"$dir/fig.vxt"   # an output of about 180 kB on a 64 kB disk
  export_for_tmpfs
  in_small_tmpfs 64k '
    printf "%s" "$old_output" > "$2/out.tex"
    TMPDIR=$tmp "$exe" fig "$2/out" >"$out" 2>"$err" </dev/null; status=$?
    cmp -s "$2/out.tex" <(printf "%s" "$old_output") || echo "changed" > ../old-changed
    ls -A "$2" | grep -v "^out.tex$" > ../tmpfs-left'
  expect_failure "Disk full"
  [ -e "$root/$name/old-changed" ] && problem "the earlier output was changed"
  [ -s "$root/$name/tmpfs-left" ] && problem "left on the tmpfs: $(cat "$root/$name/tmpfs-left")"
  expect_no_leftovers
  end
fi

begin work_file_on_full_tmpfs
if [ -n "$small_tmpfs_reason" ]; then skip "$small_tmpfs_reason"; else
  comment_figure 20000 >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  export_for_tmpfs
  in_small_tmpfs 64k '
    TMPDIR=$2 "$exe" fig out >"$out" 2>"$err" </dev/null; status=$?
    ls -A "$2" > ../tmpfs-left'
  expect_failure "Disk full"
  expect_old_output "$dir/out.tex"
  [ -s "$root/$name/tmpfs-left" ] && problem "left on the tmpfs: $(cat "$root/$name/tmpfs-left")"
  expect_no_leftovers
  end
fi

# 163 records of 100 bytes make a work file of 16300 bytes, under a 16 kB limit; the output,
# 132 head and 18 trailer bytes more, is not.
sized_figure() {
  printf '%s' "$header"
  local a
  a=$(printf 'a%.0s' $(seq 93))
  for _ in $(seq 163); do printf 'X,0,%s,\r\n' "$a"; done
}

begin output_over_file_size_limit
sized_figure >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
convert_limited 16 fig out
expect_failure "Disk full"
expect_old_output "$dir/out.tex"
expect_no_leftovers
end

begin work_file_over_file_size_limit
sized_figure >"$dir/fig.vxt"
convert_limited 8 fig out
expect_failure "Disk full"
expect_absent "$dir/out.tex"
expect_no_leftovers
end

# --- Missing and read-only places -------------------------------------------------------------

begin output_directory_missing
line_figure >"$dir/fig.vxt"
convert fig nowhere/out
expect_failure "Path not found"
expect_absent "$dir/nowhere"
expect_no_leftovers
end

begin output_directory_read_only
if [ -n "$unprivileged_reason" ]; then skip "$unprivileged_reason"; else
  line_figure >"$dir/fig.vxt"
  mkdir "$dir/ro"
  give_away
  chmod 555 "$dir/ro"
  convert fig ro/out
  expect_failure "Permission denied"
  expect_absent "$dir/ro/out.tex"
  expect_no_leftovers
  end
fi

begin existing_output_read_only
if [ -n "$unprivileged_reason" ]; then skip "$unprivileged_reason"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  give_away
  chmod 444 "$dir/out.tex"
  convert fig out
  expect_failure "Permission denied"
  expect_old_output "$dir/out.tex"
  [ "$(stat -c %a "$dir/out.tex")" = 444 ] || problem "the mode of out.tex was changed"
  expect_no_leftovers
  end
fi

begin tmpdir_read_only
if [ -n "$unprivileged_reason" ]; then skip "$unprivileged_reason"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  give_away
  chmod 555 "$tmp"
  convert fig out
  expect_failure "Permission denied"
  expect_old_output "$dir/out.tex"
  expect_no_leftovers
  end
fi

begin tmpdir_missing
line_figure >"$dir/fig.vxt"
rmdir "$tmp"
convert fig out
expect_failure "Path not found"
expect_absent "$dir/out.tex" "$tmp"
mkdir "$tmp"
expect_no_leftovers
end

# --- Inputs that cannot be read -----------------------------------------------------------------

begin input_is_directory
mkdir "$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
convert fig out
expect_failure "Path/File access error" "0000:0000"
expect_old_output "$dir/out.tex"
expect_no_leftovers
end

begin input_unreadable
if [ -n "$unprivileged_reason" ]; then skip "$unprivileged_reason"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  give_away
  chmod 000 "$dir/fig.vxt"
  convert fig out
  expect_failure "Permission denied" "0000:0000"
  expect_old_output "$dir/out.tex"
  expect_no_leftovers
  end
fi

# The input is there when the converter looks at it and gone when it opens it.
begin input_vanishes
line_figure >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
# An ASan runtime wants to come first; the preloaded library only forwards open().
prefix=(env LD_PRELOAD="$vanish_library" VXT_VANISH_PATH=fig.vxt
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
convert fig out
expect_failure "File not found" "0000:0000"
expect_absent "$dir/fig.vxt"
expect_old_output "$dir/out.tex"
expect_no_leftovers
end

# --- Large inputs -------------------------------------------------------------------------------

ten_mb=$((10 * 1024 * 1024))
a_run() { head -c "$1" /dev/zero | tr '\0' "$2"; }
long_comment_picture() { blank_head; printf '%%X,0,'; a_run $ten_mb a; printf '\r\n'; trailer; }

begin record_line_of_10_mb
{ printf '%sX,0,' "$header"; a_run $ten_mb a; printf ',\r\n'; } >"$dir/fig.vxt"
convert fig out
expect_success
expect_content "$dir/out.tex" long_comment_picture
expect_no_leftovers
end

# Blanks inside a number are skipped, ten megabytes of them too.
begin number_field_of_10_mb
{ printf '%sL,4,' "$header"; a_run $ten_mb ' '; printf '100,200,300,400,\r\n'; } >"$dir/fig.vxt"
convert fig out
expect_success
expect_content "$dir/out.tex" line_picture
expect_no_leftovers
end

begin record_line_of_10_mb_malformed
{ printf '%sX' "$header"; a_run $ten_mb a; printf '\r\n'; } >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
convert fig out
expect_failure "Illegal function call" "0000:0003"
expect_old_output "$dir/out.tex"
expect_no_leftovers
end

records=10000000
begin ten_million_records
comment_figure $records >"$dir/fig.vxt"
convert fig out
expect_success
expect_content "$dir/out.tex" comment_picture $records
# The banner, then a row of at most 80 stars and its line end.
grep -Eqx "\*{1,80}" <(tail -n 1 "$err") && [ "$(head -n 1 "$err")" = "$banner" ] &&
  [ "$(wc -l <"$err")" -eq 2 ] || problem "stderr is not the banner and a row of stars"
expect_no_leftovers
end

# The last of ten million records is malformed: line 10000003 is 0098:9683 in hexadecimal.
begin ten_million_records_last_malformed
{ comment_figure $records; printf 'X,1,5\r\n'; } >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
convert fig out
expect_failure "Illegal function call" "0098:9683"
expect_old_output "$dir/out.tex"
expect_no_leftovers
end

# --- Eight runs at once in one directory ----------------------------------------------------------

# Figure i: lines, circles and strings placed by i, between comment records.
parallel_figure() {
  printf '%s' "$header"
  awk -v i="$1" 'BEGIN {
    for (j = 0; j < 5000; j++) {
      printf "L,4,%d,%d,%d,%d,\r\n", i * 100 + j % 97, j % 89, i * 50, j % 83
      printf "C,4,%d,%d,%d,%d,\r\n", j % 71, i * 10, 5 + j % 7, j % 2
      printf "M,2,%d,%d,\r\n", j % 61, i * 20
      printf "S,0,label %d of %d,\r\n", j, i
      printf "X,0,comment %d,\r\n", j
    } }'
}

begin eight_runs_at_once
mkdir "$dir/single" "$dir/together"
for i in 1 2 3 4 5 6 7 8; do
  parallel_figure $i >"$dir/single/fig$i.vxt"
  cp "$dir/single/fig$i.vxt" "$dir/together/"
done
for i in 1 2 3 4 5 6 7 8; do
  (cd "$dir/single" && TMPDIR=$tmp "$exe" fig$i out$i >/dev/null 2>err$i </dev/null) ||
    problem "single run $i failed: $(cat "$dir/single/err$i")"
done
pids=()
for i in 1 2 3 4 5 6 7 8; do
  (cd "$dir/together" && exec env TMPDIR="$tmp" "$exe" fig$i out$i >/dev/null 2>err$i </dev/null) &
  pids+=($!)
done
for i in 1 2 3 4 5 6 7 8; do
  wait "${pids[$((i - 1))]}" || problem "run $i of eight failed: $(cat "$dir/together/err$i")"
  cmp -s "$dir/single/out$i.tex" "$dir/together/out$i.tex" || problem "out$i.tex differs from a single run"
  cmp -s "$dir/single/err$i" "$dir/together/err$i" || problem "stderr of run $i differs from a single run"
done
expect_no_leftovers
end

# Eight runs of one figure into one output: the output is whole, as one run writes it.
begin eight_runs_one_output
parallel_figure 3 >"$dir/fig.vxt"
(cd "$dir" && TMPDIR=$tmp "$exe" fig single >/dev/null 2>&1 </dev/null) || problem "single run failed"
pids=()
for i in 1 2 3 4 5 6 7 8; do
  (cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig out >/dev/null 2>/dev/null </dev/null) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || problem "a run failed"; done
cmp -s "$dir/single.tex" "$dir/out.tex" || problem "out.tex differs from a single run"
expect_no_leftovers
end

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] || { echo "failed: ${failures[*]}"; exit 1; }
[ "$skipped" -eq 0 ] || { echo "skipped: ${skips[*]}"; exit 77; }
exit 0
