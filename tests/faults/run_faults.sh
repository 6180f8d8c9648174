#!/bin/bash
# Fault injection with the real converter: full disks, file-size limits, missing and read-only
# places, unreadable and vanishing inputs, a huge record line, ten million records, eight runs
# at once in one directory, an output that is the input, signals at known moments, closed
# standard descriptors, too little memory, outputs that are links, belong to another user or
# lie in a directory that may not be written, and crashes of a file system of the suite's own.
#
#   run_faults.sh VXTCONV FAULT_SHIM_LIBRARY
#
# Every failing case must show the failure's message, end with status 1, create no output,
# leave an existing output as it was, and leave no work file or temporary output behind.
# Cases that need an unprivileged user, a private tmpfs or a memory limit are reported as SKIP
# when the machine cannot give them; the script then ends with status 77 (no case passes
# silently). Run as root, the cases touch nothing outside their own directory: devices are
# nodes of their own, and the end checks that the machine's devices and /tmp are as they were.
. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV FAULT_SHIM_LIBRARY" "$@"
set -u
converter=$(realpath "$1")
shim_library=$(realpath "$2")

# What the cases must leave as it is outside their directory: the machine's devices, and /tmp
# without temporaries of ours (other runs on the machine may make them for a moment, so only
# new ones that stay count).
devices_state() { stat -c '%n %F %t:%T %i %U %a' /dev/full /dev/null /dev/zero 2>/dev/null; }
tmp_temporaries() {
  find /tmp -maxdepth 1 \( -name '.vxtconv-*' -o -name 'vxtconv-work-*' \) 2>/dev/null | sort
}
devices_before=$(devices_state)
tmp_before=$(tmp_temporaries)

# The cases' directories, in /tmp whatever TMPDIR says: the cases set TMPDIR themselves.
TMPDIR=/tmp make_work faults
root=$work
chmod 755 "$root"
# A run stopped at a moment is not left behind by an interrupt of the suite.
pid=
on_exit '[ -n "$pid" ] && kill -s KILL "$pid" 2>/dev/null'
# A copy that an unprivileged user can reach whatever the permissions of the build tree.
cp "$converter" "$root/vxtconv"
chmod 755 "$root/vxtconv"
exe=$root/vxtconv
skipped=0 failures=() skips=()

banner="Vextal File Converter from VXT to 'eepic.style' (ver. 0.5e) 2/25/1998"
header=$' Vextal VXT file\r\nwritten by the fault tests\r\n'
old_output=$'an earlier output\r\n'

# --- Expected pictures ------------------------------------------------------------------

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

# Starts a case: a fresh directory (where the converter runs), a fresh TMPDIR and a fresh
# HOME, where the backup folder of a run goes.
unset XDG_STATE_HOME
begin() {
  name=$1 problems=()
  dir=$root/$name/dir tmp=$root/$name/tmp
  mkdir -p "$dir" "$tmp" "$root/$name/home"
  export HOME=$root/$name/home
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

# The converter with the fault shim preloaded; an ASan runtime wants to come first, and the
# shim only forwards the calls it watches.
shim=(env LD_PRELOAD="$shim_library"
      ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")

# Our line after the original one: exactly $1.
expect_line() {
  grep -Fqx -- "$1" "$err" || problem "no line '$1'; stderr: $(head -c 400 "$err")"
}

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
  left=$(find "$tmp" "$dir" "$HOME" -mindepth 1 \( -name 'vxtconv-work-*' -o -name '*.vxtconv-*' \) 2>/dev/null)
  [ -z "$(ls -A "$tmp" 2>/dev/null)" ] || left+=" $(ls -A "$tmp")"
  [ -z "$left" ] || problem "left behind: $left"
}

end() {
  if [ ${#problems[@]} -eq 0 ]; then
    echo "PASS $name"
    pass
  else
    echo "FAIL $name"
    printf '    %s\n' "${problems[@]}"
    failed=$((failed + 1))
    failures+=("$name")
  fi
  chmod -R u+rwx "$root/$name" 2>/dev/null
  rm -rf "${root:?}/${name:?}"
}

# The case cannot run here; the suite goes on and ends as skipped (77) unless a case failed.
skip_case() {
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

# A full device of the case's own (the machine's /dev/full is never written to), reached
# through a link as a device usually is. Without root there is no mknod; /dev/full is then
# safe, since a user cannot replace it.
full_device() {  # PATH: makes PATH a full device, or a link to /dev/full without root
  mknod "$1" c 1 7 2>/dev/null || ln -s /dev/full "$1"
}

begin output_on_full_device
line_figure >"$dir/fig.vxt"
full_device "$dir/full"
ln -s full "$dir/out.tex"
convert fig out
expect_failure "Disk full"
grep -Fqx "vxtconv: out.tex: cannot write the output (No space left on device)" "$err" ||
  problem "no line naming out.tex and the system's text"
[ "$(readlink "$dir/out.tex")" = full ] || problem "out.tex is no longer the link to the device"
[ -c "$dir/full" ] || [ -L "$dir/full" ] || problem "the device was replaced"
expect_no_leftovers
end

# Without an output name the picture goes to standard output, here a full device.
begin console_on_full_device
line_figure >"$dir/fig.vxt"
full_device "$root/$name/full"
(cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig) >"$root/$name/full" 2>"$err" </dev/null
status=$?
expect_failure "Disk full"
grep -Fqx "vxtconv: standard output: cannot write (No space left on device)" "$err" ||
  problem "no line naming standard output"
expect_no_leftovers
end

# A FIFO output is written directly, as a device is.
begin output_is_fifo
line_figure >"$dir/fig.vxt"
mkfifo "$dir/out.tex"
cat "$dir/out.tex" >"$root/$name/read" &
reader=$!
convert fig out
wait "$reader"
expect_success
expect_content "$root/$name/read" line_picture
[ -p "$dir/out.tex" ] || problem "out.tex is no longer a FIFO"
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
if [ -n "$small_tmpfs_reason" ]; then skip_case "$small_tmpfs_reason"; else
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

# A new output takes the work lines itself and needs no room in TMPDIR; a target written
# through does, from a copy there.
begin work_file_on_full_tmpfs
if [ -n "$small_tmpfs_reason" ]; then skip_case "$small_tmpfs_reason"; else
  comment_figure 20000 >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  ln "$dir/out.tex" "$dir/other.tex"
  export_for_tmpfs
  in_small_tmpfs 64k '
    TMPDIR=$2 "$exe" fig out >"$out" 2>"$err" </dev/null; status=$?
    ls -A "$2" > ../tmpfs-left'
  expect_failure "Disk full"
  expect_old_output "$dir/out.tex"
  [ -s "$root/$name/tmpfs-left" ] && problem "left on the tmpfs: $(cat "$root/$name/tmpfs-left")"
  rm "$dir/other.tex"
  in_small_tmpfs 64k '
    TMPDIR=$2 "$exe" fig out >"$out" 2>"$err" </dev/null; status=$?
    ls -A "$2" > ../tmpfs-left'
  expect_success
  expect_content "$dir/out.tex" comment_picture 20000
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
if [ -n "$unprivileged_reason" ]; then skip_case "$unprivileged_reason"; else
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
if [ -n "$unprivileged_reason" ]; then skip_case "$unprivileged_reason"; else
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

# Without TMPDIR a new output is still made (the work lines go into it); the picture for
# standard output needs its work file there.
begin tmpdir_read_only
if [ -n "$unprivileged_reason" ]; then skip_case "$unprivileged_reason"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  give_away
  chmod 555 "$tmp"
  convert fig
  expect_failure "Permission denied"
  expect_old_output "$dir/out.tex"
  convert fig out
  expect_success
  expect_content "$dir/out.tex" line_picture
  expect_no_leftovers
  end
fi

begin tmpdir_missing
line_figure >"$dir/fig.vxt"
rmdir "$tmp"
convert fig
expect_failure "Path not found"
convert fig out
expect_success
expect_content "$dir/out.tex" line_picture
[ -e "$tmp" ] && problem "TMPDIR was made"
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
if [ -n "$unprivileged_reason" ]; then skip_case "$unprivileged_reason"; else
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
prefix=("${shim[@]}" VXT_VANISH_PATH=fig.vxt)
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

# Eight runs of one figure into one output: the output is whole, as one run writes it. A run
# that looks at the name while another renames over it sees the old file with no name left; it
# must still replace, not fail. That moment is narrow, so the eight go again, a hundred times
# (about 15 ms each).
begin eight_runs_one_output
parallel_figure 3 >"$dir/fig.vxt"
(cd "$dir" && TMPDIR=$tmp "$exe" fig single >/dev/null 2>&1 </dev/null) || problem "single run failed"
for round in $(seq 100); do
  pids=()
  for i in 1 2 3 4 5 6 7 8; do
    (cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig out >/dev/null 2>"$root/$name/err$i" </dev/null) &
    pids+=($!)
  done
  for i in 1 2 3 4 5 6 7 8; do
    wait "${pids[$((i - 1))]}" ||
      problem "round $round, run $i of eight failed: $(tail -n 1 "$root/$name/err$i")"
  done
  cmp -s "$dir/single.tex" "$dir/out.tex" || problem "round $round: out.tex differs from a single run"
  [ ${#problems[@]} -eq 0 ] || break
done
expect_no_leftovers
end


# --- The output is never the input ---------------------------------------------------------------

# By name, through a symbolic link, through a second hard link: refused before anything is
# written, the input kept byte for byte.
for way in name symlink hard_link; do
  begin output_is_input_by_$way
  line_figure >"$dir/fig.vxt"
  case $way in
    name) target=fig.vxt ;;
    symlink) ln -s fig.vxt "$dir/out.tex"; target=out ;;
    hard_link) ln "$dir/fig.vxt" "$dir/out.tex"; target=out ;;
  esac
  convert fig $target
  expect_failure "Path/File access error" "0000:0000"
  [ $way = name ] && shown=fig.vxt || shown=out.tex
  expect_line "vxtconv: $shown: this output is the input file fig.vxt"
  expect_content "$dir/fig.vxt" line_figure
  [ "$(head -c 72 "$err")" = "$banner" ] && problem "the banner was shown: the run went on"
  [ "$(ls "$dir" | wc -l)" -eq $([ $way = name ] && echo 1 || echo 2) ] || problem "files made: $(ls "$dir")"
  expect_no_leftovers
  end
done

# --- Signals --------------------------------------------------------------------------------------

# A figure of about 9 MB: pass 1 reads it in more than a hundred blocks, pass 2 writes dozens.
signal_records=1000000
# Runs the converter in the background with the fault shim stopping it at a moment ($moment,
# VXT_STOP_READING=... or VXT_STOP_WRITING=...), sends signal $1 there and lets it go on; sets
# $status. The shell would have a background job ignore SIGINT and SIGQUIT: env gives them back
# their default, as an interactive shell does. No core file is written for SIGQUIT.
convert_signalled() {
  local signal=$1
  shift
  convert_at_moment "kill -s $signal \$pid" "$@"
}

# The same, with the shell command $1 run (eval'd, with $pid the run's process) at the moment.
convert_at_moment() {
  local action=$1 state waited=0
  shift
  (cd "$dir" && ulimit -c 0 && exec env --default-signal=INT,QUIT,PIPE TMPDIR="$tmp" \
     "${shim[@]}" "$moment" "${extra[@]}" "$exe" "$@") >"$out" 2>"$err" </dev/null &
  pid=$!
  stopped=no
  while [ $waited -lt 600 ]; do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || break
    [ "$state" = T ] && { stopped=yes; break; }
    sleep 0.05
    waited=$((waited + 1))
  done
  [ $stopped = yes ] || problem "the run never reached the moment $moment"
  eval "$action" 2>/dev/null
  kill -s CONT "$pid" 2>/dev/null
  { wait "$pid"; } 2>/dev/null  # no job report of the signal on our standard error
  status=$?
  pid=
}

signal_number() { kill -l "$1"; }

# Each row: case name, signal, moment, whether O_TMPFILE is refused (the temporary then has a
# name), whether an earlier output exists.
while read -r case_name signal moment no_tmpfile earlier; do
  begin "$case_name"
  comment_figure $signal_records >"$dir/fig.vxt"
  [ "$earlier" = yes ] && printf '%s' "$old_output" >"$dir/out.tex"
  extra=()
  [ "$no_tmpfile" = yes ] && extra=(VXT_NO_TMPFILE=1)
  convert_signalled "$signal" fig out
  want=$((128 + $(signal_number "$signal")))
  [ "$status" -eq "$want" ] || problem "exit status $status, expected $want"
  if [ "$earlier" = yes ]; then expect_old_output "$dir/out.tex"; else expect_absent "$dir/out.tex"; fi
  [ "$(ls -A "$dir")" = "fig.vxt$([ "$earlier" = yes ] && printf '\nout.tex')" ] ||
    problem "left in the directory: $(ls -A "$dir" | tr '\n' ' ')"
  [ -e "$dir/core" ] && problem "a core file was written"
  expect_no_leftovers
  end
done <<'TABLE'
sigint_in_pass_1                SIGINT  VXT_STOP_READING=fig.vxt:40  no  yes
sigterm_in_pass_1_named_work    SIGTERM VXT_STOP_READING=fig.vxt:80  yes yes
sighup_at_start_of_pass_2       SIGHUP  VXT_STOP_WRITING=temporary:1 no  yes
sigint_in_pass_2                SIGINT  VXT_STOP_WRITING=temporary:20 no  no
sigterm_in_pass_2_named         SIGTERM VXT_STOP_WRITING=temporary:20 yes yes
sigquit_in_pass_2_named         SIGQUIT VXT_STOP_WRITING=temporary:30 yes no
sighup_in_pass_2_named          SIGHUP  VXT_STOP_WRITING=temporary:5  yes no
sigusr1_in_pass_2_named         SIGUSR1 VXT_STOP_WRITING=temporary:20 yes yes
sigalrm_in_pass_2_named         SIGALRM VXT_STOP_WRITING=temporary:20 yes no
sigxcpu_in_pass_2_named         SIGXCPU VXT_STOP_WRITING=temporary:5  yes yes
TABLE

# The output name made a link to the input while the run goes on, in pass 1 (before the output
# is created) or in pass 2 (before the commit): refused where it is found, the input whole.
while read -r case_name way moment; do
  begin "$case_name"
  comment_figure $signal_records >"$dir/fig.vxt"
  cp "$dir/fig.vxt" "$root/$name/fig.copy"
  case $way in
    symlink) action='ln -s fig.vxt "$dir/out.tex"' ;;
    hard_link) action='ln "$dir/fig.vxt" "$dir/out.tex"' ;;
  esac
  extra=()
  convert_at_moment "$action" fig out
  expect_failure "Path/File access error"
  expect_line "vxtconv: out.tex: this output is the input file fig.vxt"
  cmp -s "$dir/fig.vxt" "$root/$name/fig.copy" || problem "the input was changed"
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "fig.vxt out.tex " ] || problem "left: $(ls -A "$dir")"
  expect_no_leftovers
  end
done <<'TABLE'
symlink_to_input_made_in_pass_1    symlink   VXT_STOP_READING=fig.vxt:40
hard_link_to_input_made_in_pass_1  hard_link VXT_STOP_READING=fig.vxt:40
symlink_to_input_made_in_pass_2    symlink   VXT_STOP_WRITING=temporary:20
hard_link_to_input_made_in_pass_2  hard_link VXT_STOP_WRITING=temporary:20
TABLE

# Where the file system has anonymous files, not even SIGKILL leaves the output's new file.
begin sigkill_in_pass_2
if ! python3 -c 'import os,sys; os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY))' "$dir" 2>/dev/null; then
  skip_case "the file system has no anonymous files (O_TMPFILE)"
else
  comment_figure $signal_records >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  moment=VXT_STOP_WRITING=temporary:20 extra=()
  convert_signalled SIGKILL fig out
  [ "$status" -eq 137 ] || problem "exit status $status, expected 137"
  expect_old_output "$dir/out.tex"
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "fig.vxt out.tex " ] || problem "left: $(ls -A "$dir")"
  expect_no_leftovers
  end
fi

# A signal that comes while the output is being put in place, before the rename: the run ends
# by the signal and the earlier output is as it was, never the new one with status 143.
begin sigterm_at_the_commit
if ! python3 -c 'import os,sys; os.close(os.open(sys.argv[1], os.O_TMPFILE | os.O_WRONLY))' "$dir" 2>/dev/null; then
  skip_case "the file system has no anonymous files (O_TMPFILE), which get their name at the commit"
else
  comment_figure 1000 >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  moment=VXT_STOP_LINKING=1 extra=()
  convert_signalled SIGTERM fig out
  [ "$status" -eq 143 ] || problem "exit status $status, expected 143"
  expect_old_output "$dir/out.tex"
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "fig.vxt out.tex " ] || problem "left: $(ls -A "$dir")"
  expect_no_leftovers
  end
fi

# Writing into a target with a second name: every signal that can be held waits for the copy,
# those without a handler of ours too, so the target holds the whole new picture and the run
# ends by the signal; no backup stays.
while read -r signal; do
  begin "${signal,,}_while_writing_through"
  comment_figure $signal_records >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  ln "$dir/out.tex" "$dir/second.tex"
  moment=VXT_STOP_WRITING=out.tex:2 extra=()
  convert_signalled "$signal" fig out
  want=$((128 + $(signal_number "$signal")))
  [ "$status" -eq "$want" ] || problem "exit status $status, expected $want"
  expect_content "$dir/out.tex" comment_picture $signal_records
  [ "$dir/out.tex" -ef "$dir/second.tex" ] || problem "second.tex is no longer the same file"
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "fig.vxt out.tex second.tex " ] || problem "left: $(ls -A "$dir")"
  expect_no_leftovers
  end
done <<'TABLE'
SIGTERM
SIGINT
SIGALRM
SIGUSR1
SIGXCPU
TABLE

# An old content larger than one block of the copy, so that a copy cut short is a mix.
big_old_output() { yes 'an earlier, longer output' | head -n 20000; }

# Kills a run of $1 comment records into out.tex (of two names, the big old content) at the
# moment $2 of the write-through.
kill_writing_through() {
  comment_figure "$1" >"$dir/fig.vxt"
  big_old_output >"$dir/out.tex"
  ln "$dir/out.tex" "$dir/second.tex"
  moment=$2 extra=()
  convert_signalled SIGKILL fig out
  [ "$status" -eq 137 ] || problem "exit status $status, expected 137"
}

# SIGKILL in the middle of writing through cannot be held: the old content is then whole in the
# backup beside the target, and the next run into that target refuses to go on until the backup
# is put back or removed.
begin sigkill_while_writing_through
kill_writing_through $signal_records VXT_STOP_WRITING=out.tex:2
expect_content "$dir/out.tex.vxtconv-backup" big_old_output
convert fig out
expect_failure "Path/File access error"
expect_line "vxtconv: out.tex: a backup of an earlier run is in the way: $(realpath "$dir")/out.tex.vxtconv-backup may hold the output's old content; put it back or remove it"
expect_content "$dir/out.tex.vxtconv-backup" big_old_output
rm "$dir/out.tex.vxtconv-backup"
expect_no_leftovers
end

# SIGKILL while the old content is copied into the backup: the backup has no name until it is
# whole, so none is left to stop later runs (and to be put back in part), the output is as it
# was, and the next run goes on.
begin sigkill_while_backing_up
kill_writing_through 1000 VXT_STOP_READING=out.tex:2
expect_content "$dir/second.tex" big_old_output
[ "$(ls -A "$dir" | tr '\n' ' ')" = "fig.vxt out.tex second.tex " ] || problem "left: $(ls -A "$dir")"
convert fig out
expect_success
expect_content "$dir/second.tex" comment_picture 1000
expect_no_leftovers
end

# An I/O error in the middle of writing through puts the old content back, whole.
begin io_error_while_writing_through
comment_figure $signal_records >"$dir/fig.vxt"
big_old_output >"$dir/out.tex"
ln "$dir/out.tex" "$dir/second.tex"
prefix=("${shim[@]}" VXT_FAIL_WRITING=out.tex:2)
convert fig out
expect_failure "Device I/O error"
expect_line "vxtconv: out.tex: cannot write the output (Input/output error)"
expect_content "$dir/out.tex" big_old_output
[ "$dir/out.tex" -ef "$dir/second.tex" ] || problem "second.tex is no longer the same file"
[ "$(ls -A "$dir" | tr '\n' ' ')" = "fig.vxt out.tex second.tex " ] || problem "left: $(ls -A "$dir")"
expect_no_leftovers
end

# Two runs into one target that is written through: the second waits for the first one's lock,
# so the target ends as one whole output, the second's.
begin two_runs_writing_through
comment_figure 20000 >"$dir/first.vxt"
line_figure >"$dir/second.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
ln "$dir/out.tex" "$dir/other.tex"
moment=VXT_STOP_WRITING=out.tex:2 extra=()
action='(cd "$dir" && exec env TMPDIR="$tmp" "$exe" second out) >"$root/$name/second.out" 2>&1 </dev/null &
  second=$!
  sleep 1
  kill -0 $second 2>/dev/null || problem "the second run did not wait for the first"'
convert_at_moment "$action" first out
[ "$status" -eq 0 ] || problem "first run: exit status $status; $(head -c 300 "$err")"
wait "$second" || problem "second run failed: $(head -c 300 "$root/$name/second.out")"
expect_content "$dir/out.tex" line_picture
[ "$dir/out.tex" -ef "$dir/other.tex" ] || problem "other.tex is no longer the same file"
expect_no_leftovers
end

# A FIFO put in the target's place just before the commit of a write-through is neither waited
# for nor written: the run says so and ends.
begin fifo_swapped_in_before_writing_through
comment_figure 1000 >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
ln "$dir/out.tex" "$dir/second.tex"
moment=VXT_STOP_OPENING=out.tex:1 extra=()
# A run that waited for a reader would wait for ever: it is killed after 20 seconds. The
# watchdog is a shell of its own: a subshell of this script signalled before it has reset the
# script's traps would run their cleanup and remove the cases' directory.
convert_at_moment 'rm "$dir/out.tex"; mkfifo "$dir/out.tex"
  sh -c "sleep 20; kill -s KILL $pid" 2>/dev/null & watchdog=$!' fig out
kill "$watchdog" 2>/dev/null
expect_failure "Path/File access error"
expect_line "vxtconv: out.tex: another file took the output's name during the run; it was left as it is"
[ -p "$dir/out.tex" ] || problem "out.tex is no longer the FIFO"
expect_old_output "$dir/second.tex"
expect_no_leftovers
end

# A FIFO that was there at set-up waits for its reader; Ctrl-C ends the wait at once.
begin ctrl_c_while_waiting_for_a_fifo
line_figure >"$dir/fig.vxt"
mkfifo "$dir/out.tex"
(cd "$dir" && exec env --default-signal=INT TMPDIR="$tmp" "$exe" fig out) >"$out" 2>"$err" </dev/null &
pid=$!
# The signal goes to the converter, never to the subshell before its exec (see above).
for _ in $(seq 100); do [ "$(readlink "/proc/$pid/exe")" = "$exe" ] && break; sleep 0.05; done
sleep 0.5
kill -s INT "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  problem "Ctrl-C did not end the wait"
  kill -s KILL "$pid"
fi
{ wait "$pid"; } 2>/dev/null
status=$?
pid=
[ "$status" -eq 130 ] || problem "exit status $status, expected 130"
[ -p "$dir/out.tex" ] || problem "out.tex is no longer the FIFO"
expect_no_leftovers
end

# A reader that goes away: SIGPIPE ends the run with its status, and nothing stays. The picture
# (about 2.7 MB) is larger than the pipe that the run makes room for (1 MiB), so that the run
# meets the closed end whenever the reader goes.
begin sigpipe_on_closed_pipe
comment_figure 300000 >"$dir/fig.vxt"
(cd "$dir" && exec env --default-signal=PIPE TMPDIR="$tmp" "$exe" fig) 2>"$err" </dev/null |
  head -c 10 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] || problem "exit status $status, expected 141"
[ "$(ls -A "$dir")" = fig.vxt ] || problem "left: $(ls -A "$dir")"
expect_no_leftovers
end

# Without anonymous files a run still leaves nothing but its output.
begin named_temporaries
line_figure >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
prefix=("${shim[@]}" VXT_NO_TMPFILE=1)
convert fig out
expect_success
expect_content "$dir/out.tex" line_picture
expect_no_leftovers
end

# --- Closed standard descriptors ---------------------------------------------------------------------

# Runs the converter with the redirections $1 (eval'd) and the arguments after it.
convert_redirected() {
  local redirections=$1
  shift
  (cd "$dir" && eval "exec env TMPDIR=\"\$tmp\" \"\$exe\" \"\$@\" >\"\$out\" 2>\"\$err\" </dev/null $redirections")
  status=$?
}

# A line and 2000 "%" records, whose echo (18 kB) reaches standard error while pass 1 runs.
echo_figure() { line_figure; yes $'%,0,echo,\r' | head -n 2000; }
echo_picture() { line_picture | head -n 8; yes $'%,0,echo\r' | head -n 2000; trailer; }

# No file of ours takes the number of a closed descriptor: the picture is the same bytes, with
# none of the console's text in it.
for row in 'stderr_closed|2>&-' 'stdout_and_stderr_closed|>&- 2>&-' 'all_three_closed|<&- >&- 2>&-'; do
  IFS='|' read -r case_name redirections <<<"$row"
  begin "$case_name"
  echo_figure >"$dir/fig.vxt"
  convert_redirected "$redirections" fig out
  expect_success
  expect_content "$dir/out.tex" echo_picture
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "fig.vxt out.tex " ] || problem "files: $(ls -A "$dir")"
  expect_no_leftovers
  end
done

# Console output with standard output closed is a failure, and the picture goes nowhere else.
for row in 'console_with_stdout_closed|>&-' 'console_with_stdin_and_stdout_closed|<&- >&-'; do
  IFS='|' read -r case_name redirections <<<"$row"
  begin "$case_name"
  line_figure >"$dir/fig.vxt"
  convert_redirected "$redirections" fig
  expect_failure "Path/File access error" "0000:0003"
  expect_line "vxtconv: standard output: cannot write (Bad file descriptor)"
  [ "$(ls -A "$dir")" = fig.vxt ] || problem "files: $(ls -A "$dir")"
  expect_no_leftovers
  end
done

# The usage screen and the version whose writing fails.
for row in '--version|>&-|Path/File access error|Bad file descriptor' \
           '--help|>"$root/$name/full"|Disk full|No space left on device'; do
  IFS='|' read -r word redirections text system <<<"$row"
  begin "${word#--}_write_fails"
  full_device "$root/$name/full"
  convert_redirected "$redirections" "$word"
  expect_failure "$text" "0000:0000"
  expect_line "vxtconv: standard output: cannot write ($system)"
  expect_no_leftovers
  end
done

# --- Out of memory --------------------------------------------------------------------------------

# Under a limit of address space the run ends through the failure path, never with an abort.
# A sanitizer build cannot start under such a limit; the cases are then skipped.
memory_limit_reason=
(ulimit -v 30000 && exec "$exe" --version) >/dev/null 2>&1 ||
  memory_limit_reason="the converter cannot start under a memory limit (a sanitizer build?)"
# The least limit (in steps of 100 KB) under which this build starts at all; a tiny limit is
# counted from it, since every change of the code moves it. Just above it the C++ runtime has
# no room left for its reserve of exceptions and aborts on any failure.
start_floor=
if [ -z "$memory_limit_reason" ]; then
  for start_floor in $(seq 3000 100 30000); do
    (ulimit -v "$start_floor" && exec "$exe" --version) >/dev/null 2>&1 && break
  done
fi

while read -r case_name limit figure; do
  begin "$case_name"
  if [ -n "$memory_limit_reason" ]; then skip_case "$memory_limit_reason"; continue; fi
  case $limit in floor+*) limit=$((start_floor + ${limit#floor+})) ;; esac
  case $figure in
    small) line_figure >"$dir/fig.vxt" ;;
    long_line) { printf '%sX,0,' "$header"; a_run $ten_mb a; printf ',\r\n'; } >"$dir/fig.vxt" ;;
  esac
  printf '%s' "$old_output" >"$dir/out.tex"
  (cd "$dir" && ulimit -v "$limit" && exec env TMPDIR="$tmp" "$exe" fig out) >"$out" 2>"$err" </dev/null
  status=$?
  expect_failure "Out of memory"
  expect_line "vxtconv: fig.vxt: the system gave the run no more memory"
  grep -q "terminate\|Aborted" "$err" && problem "aborted: $(head -c 300 "$err")"
  expect_old_output "$dir/out.tex"
  expect_no_leftovers
  end
done <<'TABLE'
out_of_memory_in_a_tiny_limit   floor+100  small
out_of_memory_for_a_long_line  16000  long_line
TABLE

# A record line costs about twice its length in memory: a "%" comment of 50 MB (shown on the
# console too) converts within 150 MB of address space, unused reserve included; it once took
# 280 MB of memory.
fifty_mb=$((50 * 1024 * 1024))
begin comment_of_50_mb_within_150_mb
if [ -n "$memory_limit_reason" ]; then skip_case "$memory_limit_reason"; else
  { printf '%s%%,0,' "$header"; a_run $fifty_mb a; printf ',\r\n'; } >"$dir/fig.vxt"
  (cd "$dir" && ulimit -v 150000 && exec env TMPDIR="$tmp" "$exe" fig out) >"$out" 2>"$err" </dev/null
  status=$?
  expect_success
  fifty_mb_picture() { blank_head; printf '%%,0,'; a_run $fifty_mb a; printf '\r\n'; trailer; }
  expect_content "$dir/out.tex" fifty_mb_picture
  expect_no_leftovers
  end
fi

# --- Owners, modes, links -------------------------------------------------------------------------------

# Runs as root only: root may give a file to another user.
root_reason=
[ "$(id -u)" -eq 0 ] || root_reason="needs root to give files to another user"

# Root converting into a user's file keeps it theirs, with its mode.
begin owner_and_mode_kept
if [ -n "$root_reason" ] || [ -n "$unprivileged_reason" ]; then skip_case "${root_reason:-$unprivileged_reason}"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  chown nobody:nogroup "$dir/out.tex"
  chmod 640 "$dir/out.tex"
  convert fig out
  expect_success
  expect_content "$dir/out.tex" line_picture
  [ "$(stat -c '%U:%G %a' "$dir/out.tex")" = "nobody:nogroup 640" ] ||
    problem "out.tex is now $(stat -c '%U:%G %a' "$dir/out.tex")"
  expect_no_leftovers
  end
fi

# Replacing a file keeps its ACL and its user extended attributes, copied by descriptor as
# cp -a does: the ACL's user and group entries stay, and the group bits stay its mask. A file
# without an ACL in a directory with a default ACL does not get the inherited one.
acl_reason=
if ! command -v setfacl >/dev/null || ! command -v getfattr >/dev/null; then
  acl_reason="needs setfacl and getfattr (Debian: apt-get install acl attr)"
elif ! { touch "$root/acl-probe" && setfacl -m u:4444:rw- "$root/acl-probe" 2>/dev/null &&
         setfattr -n user.probe -v 1 "$root/acl-probe" 2>/dev/null; }; then
  acl_reason="the file system here has no ACLs or user extended attributes"
fi
rm -f "$root/acl-probe"
acl_state() { getfacl -c -p "$1" 2>/dev/null; stat -c '%a %U:%G' "$1"; getfattr -d -m '^user\.' --absolute-names "$1" 2>/dev/null; }

begin acl_and_xattrs_kept
if [ -n "$acl_reason" ]; then skip_case "$acl_reason"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  chmod 660 "$dir/out.tex"
  setfacl -m u:4444:rw-,g::r-- "$dir/out.tex"
  setfattr -n user.origin -v "drawn by hand" "$dir/out.tex"
  before=$(acl_state "$dir/out.tex")
  inode_before=$(stat -c %i "$dir/out.tex")
  convert fig out
  expect_success
  expect_content "$dir/out.tex" line_picture
  [ "$(acl_state "$dir/out.tex")" = "$before" ] ||
    problem "attributes were: $before; now: $(acl_state "$dir/out.tex")"
  getfacl -c "$dir/out.tex" 2>/dev/null | grep -qx 'user:4444:rw-' || problem "the ACL entry of user 4444 went"
  [ "$(stat -c %i "$dir/out.tex")" != "$inode_before" ] || problem "written into, not replaced"
  expect_no_leftovers
  end
fi

begin inherited_acl_not_added
if [ -n "$acl_reason" ]; then skip_case "$acl_reason"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  chmod 644 "$dir/out.tex"
  setfacl -d -m u:4444:rwx "$dir"
  before=$(acl_state "$dir/out.tex")
  convert fig out
  expect_success
  expect_content "$dir/out.tex" line_picture
  [ "$(acl_state "$dir/out.tex")" = "$before" ] ||
    problem "attributes were: $before; now: $(acl_state "$dir/out.tex")"
  expect_no_leftovers
  end
fi

# A user replacing their own file keeps its mode; the group they chose stays too.
begin own_mode_kept
if [ -n "$unprivileged_reason" ]; then skip_case "$unprivileged_reason"; else
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  give_away
  chmod 604 "$dir/out.tex"
  before=$(stat -c '%U:%G %a' "$dir/out.tex")
  convert fig out
  expect_success
  expect_content "$dir/out.tex" line_picture
  [ "$(stat -c '%U:%G %a' "$dir/out.tex")" = "$before" ] ||
    problem "out.tex was $before, now $(stat -c '%U:%G %a' "$dir/out.tex")"
  expect_no_leftovers
  end
fi

# A second hard link stays a name of the same file, written only when the run succeeds.
begin hard_link_written_through
line_figure >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
ln "$dir/out.tex" "$dir/other.tex"
{ printf '%s' "$header"; printf 'L,4,1,2\r\n'; } >"$dir/bad.vxt"
convert bad out
expect_failure "Illegal function call" "0000:0003"
expect_old_output "$dir/out.tex"
expect_old_output "$dir/other.tex"
convert fig out
expect_success
expect_content "$dir/out.tex" line_picture
[ "$dir/out.tex" -ef "$dir/other.tex" ] || problem "other.tex was detached"
expect_no_leftovers
end

# A symbolic link stays a link; the file it reaches gets the picture, only on success: replaced
# by a rename in its own directory when it has one name, written through when it has two.
for links in one two; do
  begin "symlink_target_with_${links}_name$([ $links = two ] && echo s)"
  line_figure >"$dir/fig.vxt"
  mkdir "$dir/real"
  printf '%s' "$old_output" >"$dir/real/target.tex"
  chmod 600 "$dir/real/target.tex"
  [ $links = two ] && ln "$dir/real/target.tex" "$dir/second.tex"
  ln -s real/target.tex "$dir/out.tex"
  inode_before=$(stat -c %i "$dir/real/target.tex")
  { printf '%s' "$header"; printf 'L,4,1,2\r\n'; } >"$dir/bad.vxt"
  convert bad out
  expect_failure "Illegal function call" "0000:0003"
  expect_old_output "$dir/real/target.tex"
  convert fig out
  expect_success
  [ "$(readlink "$dir/out.tex")" = real/target.tex ] || problem "out.tex is no longer the link"
  expect_content "$dir/real/target.tex" line_picture
  [ "$(stat -c %a "$dir/real/target.tex")" = 600 ] || problem "the target's mode changed"
  [ "$(ls -A "$dir/real")" = target.tex ] || problem "left beside the target: $(ls -A "$dir/real")"
  inode_after=$(stat -c %i "$dir/real/target.tex")
  if [ $links = one ]; then
    [ "$inode_after" != "$inode_before" ] || problem "the target was written into, not replaced"
  else
    [ "$inode_after" = "$inode_before" ] || problem "the target was replaced: second.tex is detached"
    expect_content "$dir/second.tex" line_picture
  fi
  expect_no_leftovers
  end
done

# A dangling link creates its target, as a shell redirection does.
begin dangling_link_creates_target
line_figure >"$dir/fig.vxt"
mkdir "$dir/real"
ln -s real/new.tex "$dir/out.tex"
convert fig out
expect_success
[ -L "$dir/out.tex" ] || problem "out.tex is no longer a link"
expect_content "$dir/real/new.tex" line_picture
expect_no_leftovers
end

# An existing output that the user may write, in a directory they may not write or in a
# sticky one where the file is another user's, is written through at the end.
for where in read_only_directory sticky_directory; do
  begin "writable_output_in_$where"
  if [ -n "$unprivileged_reason" ]; then skip_case "$unprivileged_reason"; continue; fi
  line_figure >"$dir/fig.vxt"
  mkdir "$dir/place"
  printf '%s' "$old_output" >"$dir/place/out.tex"
  give_away
  if [ $where = read_only_directory ]; then
    chmod 555 "$dir/place"
  else
    [ "$(id -u)" -eq 0 ] && chown root:root "$dir/place" "$dir/place/out.tex"
    chmod 1777 "$dir/place"
    chmod 666 "$dir/place/out.tex"
  fi
  owner_before=$(stat -c '%U:%G %a %i' "$dir/place/out.tex")
  convert fig place/out
  expect_success
  expect_content "$dir/place/out.tex" line_picture
  [ "$(stat -c '%U:%G %a %i' "$dir/place/out.tex")" = "$owner_before" ] ||
    problem "out.tex was $owner_before, now $(stat -c '%U:%G %a %i' "$dir/place/out.tex")"
  [ "$(ls -A "$dir/place")" = out.tex ] || problem "left: $(ls -A "$dir/place")"
  expect_no_leftovers
  end
done

# A link that another user left in a sticky directory everybody may write is not followed
# (the kernel's protected_symlinks rule, whatever the machine's setting); one of the
# directory's owner is.
begin protected_symlink_refused
if [ -n "$root_reason" ] || [ -n "$unprivileged_reason" ]; then skip_case "${root_reason:-$unprivileged_reason}"; else
  line_figure >"$dir/fig.vxt"
  mkdir "$dir/sticky"
  chmod 1777 "$dir/sticky"
  printf '%s' "$old_output" >"$dir/victim"
  "${unprivileged[@]}" ln -s ../victim "$dir/sticky/out.tex"
  ln -s ../victim "$dir/sticky/own.tex"
  convert fig sticky/out
  expect_failure "Permission denied"
  expect_line "vxtconv: sticky/out.tex: cannot create the output: a symbolic link in a sticky directory is followed only when it belongs to you or to the directory's owner (Permission denied)"
  expect_old_output "$dir/victim"
  [ "$(ls -A "$dir/sticky" | tr '\n' ' ')" = "out.tex own.tex " ] || problem "left: $(ls -A "$dir/sticky")"
  convert fig sticky/own
  expect_success
  expect_content "$dir/victim" line_picture
  expect_no_leftovers
  end
fi

# An existing file or FIFO that another user planted in a sticky directory everybody may
# write is not opened (the kernel's protected_regular and protected_fifos rules, whatever the
# machine's setting): a root run would give the planter its output or leave them its owner.
for planted in regular fifo; do
  begin "planted_${planted}_refused"
  if [ -n "$root_reason" ] || [ -n "$unprivileged_reason" ]; then skip_case "${root_reason:-$unprivileged_reason}"; continue; fi
  line_figure >"$dir/fig.vxt"
  mkdir "$dir/sticky"
  chmod 1777 "$dir/sticky"
  if [ $planted = regular ]; then
    "${unprivileged[@]}" sh -c 'printf "%s" "$1" > "$2"; chmod 666 "$2"' _ "$old_output" "$dir/sticky/out.tex"
  else
    "${unprivileged[@]}" mkfifo -m 666 "$dir/sticky/out.tex"
  fi
  before=$(stat -c '%U %F %a %i' "$dir/sticky/out.tex")
  prefix=(timeout 20)
  convert fig sticky/out
  expect_failure "Permission denied" "0000:0000"
  expect_line "vxtconv: sticky/out.tex: cannot write the output: in a sticky directory an existing file or FIFO is written only when it belongs to you or to the directory's owner (Permission denied)"
  [ "$(stat -c '%U %F %a %i' "$dir/sticky/out.tex")" = "$before" ] ||
    problem "out.tex was $before, now $(stat -c '%U %F %a %i' "$dir/sticky/out.tex")"
  [ $planted = fifo ] || expect_old_output "$dir/sticky/out.tex"
  [ "$(ls -A "$dir/sticky")" = out.tex ] || problem "left: $(ls -A "$dir/sticky")"
  expect_no_leftovers
  end
done

# Nor is such a link followed to an input, at the name's last part or any other: a root run
# would convert a file that only root may read, where the planter may read the picture.
begin protected_symlink_to_input_refused
if [ -n "$root_reason" ] || [ -n "$unprivileged_reason" ]; then skip_case "${root_reason:-$unprivileged_reason}"; else
  line_figure >"$dir/secret.vxt"
  chmod 600 "$dir/secret.vxt"
  mkdir "$dir/sticky"
  chmod 1777 "$dir/sticky"
  "${unprivileged[@]}" ln -s ../secret.vxt "$dir/sticky/fig.vxt"
  "${unprivileged[@]}" ln -s .. "$dir/sticky/up"
  ln -s ../secret.vxt "$dir/sticky/own.vxt"
  for input in sticky/fig sticky/up/secret; do
    convert "$input" -
    expect_failure "Permission denied"
    expect_line "vxtconv: $input.vxt: cannot open the input: a symbolic link in a sticky directory is followed only when it belongs to you or to the directory's owner (Permission denied)"
    grep -q 'path' "$out" && problem "$input: the picture of the file behind the link was written"
  done
  # Named as the output, the drawing behind the link is not read to be refused as one.
  convert sticky/own sticky/fig.vxt
  expect_failure "Permission denied"
  expect_line "vxtconv: sticky/fig.vxt: cannot create the output: a symbolic link in a sticky directory is followed only when it belongs to you or to the directory's owner (Permission denied)"
  convert sticky/own -
  expect_success
  expect_content "$out" line_picture
  expect_no_leftovers
  end
fi

# A file with a second name in a sticky directory everybody may write is read or written only
# when everybody may read and write it (the kernel's protected_hardlinks rule, whatever the
# machine's setting): where that rule is off, another user may give such a name to a file they
# may not touch, and a root run would read or overwrite it for them. Root makes the names here,
# whatever the setting; nothing in a name tells who made it.
begin protected_hard_links_refused
line_figure >"$dir/drawing.vxt"
printf '%s' "$old_output" >"$dir/victim.tex"
chmod 600 "$dir/drawing.vxt" "$dir/victim.tex"
mkdir "$dir/sticky"
chmod 1777 "$dir/sticky"
ln "$dir/drawing.vxt" "$dir/sticky/fig.vxt"
ln "$dir/victim.tex" "$dir/sticky/out.tex"
convert sticky/fig -
expect_failure "Permission denied"
expect_line "vxtconv: sticky/fig.vxt: cannot open the input: in a sticky directory a file with other names is read only when everybody may read and write it: another user may have linked it there (Permission denied)"
grep -q 'path' "$out" && problem "the picture of the file of two names was written"
convert drawing sticky/out
expect_failure "Permission denied"
expect_line "vxtconv: sticky/out.tex: cannot write the output: in a sticky directory a file with other names is written only when everybody may read and write it: another user may have linked it there (Permission denied)"
expect_old_output "$dir/victim.tex"
# Any user may have made these names, and may read and write the files anyway.
chmod 666 "$dir/drawing.vxt" "$dir/victim.tex"
convert sticky/fig sticky/out
expect_success
expect_content "$dir/victim.tex" line_picture
[ "$(ls -A "$dir/sticky" | tr '\n' ' ')" = "fig.vxt out.tex " ] || problem "left: $(ls -A "$dir/sticky")"
expect_no_leftovers
end

# The temporary's name never lengthens the output's: a last component of 255 bytes works, new,
# replaced and written through.
begin name_of_255_bytes
line_figure >"$dir/fig.vxt"
long=$(printf 'n%.0s' $(seq 251))
convert fig "$long"
expect_success
expect_content "$dir/$long.tex" line_picture
printf '%s' "$old_output" >"$dir/$long.tex"
convert fig "$long"
expect_success
expect_content "$dir/$long.tex" line_picture
# Written through, its backup cannot have a longer name beside it and takes the inode's.
printf '%s' "$old_output" >"$dir/$long.tex"
ln "$dir/$long.tex" "$dir/second.tex"
convert fig "$long"
expect_success
expect_content "$dir/second.tex" line_picture
expect_no_leftovers
end

# In an append-only directory the backup beside a target written through is made but cannot be
# removed: the run says where it is and fails, rather than leave it to refuse every later run.
begin backup_in_an_append_only_directory
line_figure >"$dir/fig.vxt"
printf '%s' "$old_output" >"$dir/out.tex"
ln "$dir/out.tex" "$dir/second.tex"
if ! chattr +a "$dir" 2>/dev/null; then
  skip_case "the file system here has no append-only directories (chattr +a)"
else
  convert fig out
  chattr -a "$dir"
  expect_failure "Permission denied"
  expect_line "vxtconv: out.tex: the output is written, but its backup $(realpath "$dir")/out.tex.vxtconv-backup cannot be removed; remove it (Operation not permitted)"
  expect_content "$dir/second.tex" line_picture
  rm -f "$dir/out.tex.vxtconv-backup"
  expect_no_leftovers
  end
fi

# In a sticky directory another user may put a file at a target's backup name: it is named as
# planted, the target stays as it is, and nothing tells to copy it into the target.
begin planted_backup_in_a_sticky_directory
if [ "$(id -u)" -ne 0 ]; then
  skip_case "needs root to give the planted file to another user"
else
  chmod 1777 "$dir"
  line_figure >"$dir/fig.vxt"
  printf '%s' "$old_output" >"$dir/out.tex"
  # Everybody may write it, so that its second name may be used in a sticky directory.
  chmod 666 "$dir/out.tex"
  ln "$dir/out.tex" "$dir/second.tex"
  printf 'planted\n' >"$dir/out.tex.vxtconv-backup"
  chown nobody "$dir/out.tex.vxtconv-backup"
  convert fig out
  expect_failure "Path/File access error"
  expect_line "vxtconv: out.tex: a file planted at the backup's name is in the way: $(realpath "$dir")/out.tex.vxtconv-backup is another user's or no regular file, so no backup of this output; the output is left as it is"
  expect_old_output "$dir/second.tex"
  rm -f "$dir/out.tex.vxtconv-backup"
  expect_no_leftovers
  end
fi

# A device or FIFO named without an extension is written as it stands: no regular NAME.tex
# beside it, and one line says so.
begin device_named_without_extension
line_figure >"$dir/fig.vxt"
if ! mknod "$dir/nul" c 1 3 2>/dev/null; then
  skip_case "cannot make a device node of our own (mknod) here"
else
  convert fig nul
  expect_success
  expect_line "vxtconv: nul is a device or FIFO: the picture is written into it as it stands, not to nul.tex"
  expect_absent "$dir/nul.tex"
  [ -c "$dir/nul" ] || problem "nul is no longer a device"
  mkfifo "$dir/pipe"
  timeout 30 cat "$dir/pipe" >"$root/$name/read" &
  convert fig pipe
  wait
  expect_success
  expect_content "$root/$name/read" line_picture
  expect_absent "$dir/pipe.tex"
  end
fi

# Standard output that is the input file is refused as an output named so is, and the input
# stays whole.
begin standard_output_is_the_input
line_figure >"$dir/fig.vxt"
(cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig 1<>fig.vxt) 2>"$err"
status=$?
expect_failure "Path/File access error"
expect_line "vxtconv: standard output: this output is the input file fig.vxt"
expect_content "$dir/fig.vxt" line_figure
expect_no_leftovers
end

# A name that stands for standard output, here a link of the case's own to /proc/self/fd/1,
# gets the picture on that descriptor, redirected to a file or to a pipe, with the one line
# that says so; nothing is made beside the name, and standard output that is the input is
# refused as it is without a name.
begin output_named_by_a_descriptor
line_figure >"$dir/fig.vxt"
ln -s /proc/self/fd/1 "$dir/so"
kept_line="vxtconv: so names an open file descriptor: the picture is written into it as it stands, not to so.tex"
convert fig so
expect_success
expect_content "$out" line_picture
expect_line "$kept_line"
(cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig so 2>"$err" </dev/null) | cat >"$root/$name/piped"
status=${PIPESTATUS[0]}
expect_success
expect_content "$root/$name/piped" line_picture
expect_line "$kept_line"
(cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig so 1<>fig.vxt) 2>"$err"
status=$?
expect_failure "Path/File access error"
expect_line "vxtconv: so: this output is the input file fig.vxt"
expect_content "$dir/fig.vxt" line_figure
expect_absent "$dir/so.tex"
expect_no_leftovers
descriptor_link_held=$((${#problems[@]} == 0))
end

# The same through /dev/stdout, only with a build that took the link above there: a broken
# one could make a file in /dev.
begin output_named_dev_stdout
if [ "$descriptor_link_held" -eq 1 ]; then
  line_figure >"$dir/fig.vxt"
  convert fig /dev/stdout
  expect_success
  expect_content "$out" line_picture
  (cd "$dir" && exec env TMPDIR="$tmp" "$exe" fig /dev/stdout 2>"$err" </dev/null) | cat >"$root/$name/piped"
  status=${PIPESTATUS[0]}
  expect_success
  expect_content "$root/$name/piped" line_picture
  [ -e /dev/stdout.tex ] && problem "a file /dev/stdout.tex was made"
  expect_no_leftovers
  end
else
  skip_case "the output named by a link to /proc/self/fd/1 failed above"
fi

# A crash right after a run that replaced an output (an XFS on a file of the case's own, shut
# down with xfs_io without flushing, in a private mount namespace): a run that ended with
# status 0 left the whole new picture, never the old one or an empty file.
begin crash_after_a_replace
if [ "$(id -u)" -ne 0 ] || ! command -v mkfs.xfs >/dev/null || ! command -v xfs_io >/dev/null ||
   ! command -v unshare >/dev/null; then
  skip_case "needs root, mkfs.xfs, xfs_io and unshare to crash a file system of our own"
else
  line_figure >"$root/$name/fig.vxt"
  truncate -s 300M "$root/$name/xfs.img"
  mkfs.xfs -q -f "$root/$name/xfs.img"
  # shellcheck disable=SC2016
  unshare -m sh -c '
    set -e
    img=$1 exe=$2 dir=$3 fig=$4
    mount -o loop "$img" "$dir" || exit 3
    cp "$fig" "$dir/fig.vxt"
    printf "an earlier output\r\n" >"$dir/out.tex"
    sync
    (cd "$dir" && "$exe" fig out) >/dev/null 2>&1
    echo "$?" >"$img.status"
    xfs_io -x -c shutdown "$dir"
    umount "$dir"
    mount -o loop "$img" "$dir"
    cp "$dir/out.tex" "$img.out"
    umount "$dir"' sh "$root/$name/xfs.img" "$exe" "$dir" "$root/$name/fig.vxt"
  case $? in
    3) skip_case "cannot mount a file system on a loop device here" ;;
    *)
      [ "$(cat "$root/$name/xfs.img.status" 2>/dev/null)" = 0 ] || problem "the run failed"
      expect_content "$root/$name/xfs.img.out" line_picture
      end ;;
  esac
fi

# --- Crashes while and after writing through --------------------------------------------------

# A crash is a file system of the case's own shut down by xfs_io without flushing the log: an
# XFS on its own image, on a loop device that stays the same across the mounts (so its files
# keep their device numbers), mounted at $dir in a private mount namespace that a process of
# ours holds. "${ns[@]}" runs a command in it; $d is $dir as seen from there.
crash_reason=
if [ "$(id -u)" -ne 0 ]; then
  crash_reason="needs root to mount a file system of its own"
else
  for tool in mkfs.xfs xfs_io unshare nsenter losetup; do
    command -v $tool >/dev/null || crash_reason="needs $tool to crash a file system of its own"
  done
fi
ns_pid= loop=
on_exit '[ -n "$ns_pid" ] && kill "$ns_pid" 2>/dev/null; [ -n "$loop" ] && losetup -d "$loop" 2>/dev/null'

# Mounts the case's XFS at $dir; false when the machine cannot.
xfs_begin() {
  local _
  truncate -s 300M "$root/$name/xfs.img" && mkfs.xfs -q -f "$root/$name/xfs.img" || return 1
  loop=$(losetup -f --show "$root/$name/xfs.img" 2>/dev/null) || { loop=; return 1; }
  unshare -m --propagation private sleep 100000 &
  ns_pid=$!
  for _ in $(seq 100); do
    [ "$(readlink "/proc/$ns_pid/ns/mnt")" != "$(readlink /proc/self/ns/mnt)" ] && break
    sleep 0.02
  done
  ns=(nsenter -t "$ns_pid" -m --)
  d=/proc/$ns_pid/root$dir
  "${ns[@]}" mount "$loop" "$dir" 2>/dev/null
}

# The crash: the file system stops where it stands, the run that waits at its moment is
# killed, and the file system is mounted again, as after a restart.
xfs_crash() {
  "${ns[@]}" xfs_io -x -c shutdown "$dir"
  if [ -n "$pid" ]; then
    kill -s KILL "$pid" 2>/dev/null
    { wait "$pid"; } 2>/dev/null
    pid=
  fi
  "${ns[@]}" umount "$dir" && "${ns[@]}" mount "$loop" "$dir" || problem "cannot mount it again"
}

xfs_end() {
  "${ns[@]}" umount "$dir" 2>/dev/null
  kill "$ns_pid" 2>/dev/null
  { wait "$ns_pid"; } 2>/dev/null
  losetup -d "$loop" 2>/dev/null
  ns_pid= loop=
}

# Runs the converter in the namespace as $user, in $dir with the arguments given; sets $status.
# With $moment set it runs in the background under the shim and stops there ($pid).
crash_convert() {
  local waited=0 state
  if [ -z "$moment" ]; then
    "${ns[@]}" "${user[@]}" env -C "$dir" TMPDIR="$tmp" HOME="$dir/home" "$exe" "$@" \
      >"$out" 2>"$err" </dev/null
    status=$?
    return
  fi
  "${ns[@]}" "${user[@]}" env -C "$dir" TMPDIR="$tmp" HOME="$dir/home" "${shim[@]}" "$moment" \
    "$exe" "$@" >"$out" 2>"$err" </dev/null &
  pid=$!
  while [ $waited -lt 600 ]; do
    state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null) || break
    [ "$state" = T ] && return
    sleep 0.05
    waited=$((waited + 1))
  done
  problem "the run never reached the moment $moment"
}

# Each row: where the backup goes, and when the crash comes. An output of two names is written
# through; its backup goes beside it by its name, beside it by its inode (a name of 251 bytes),
# or, where its directory may not be written (a user's run, not root's), into the backup folder
# in HOME. A crash in the middle of the copy into the output leaves its old content whole in
# the backup, which the next run into it finds and stops on until it is put back; a crash after
# a run that ended with status 0 finds the whole new picture under both names and no backup.
while read -r where moment_row; do
  begin "crash_${moment_row}_writing_through_${where}"
  if [ -n "$crash_reason" ]; then skip_case "$crash_reason"; continue; fi
  if [ "$where" = in_the_backup_folder ] && [ -n "$unprivileged_reason" ]; then
    skip_case "$unprivileged_reason"
    continue
  fi
  if ! xfs_begin; then
    xfs_end
    skip_case "cannot mount a file system on a loop device of its own here"
    continue
  fi
  user=() place=. leaf=out
  [ "$where" = beside_by_its_inode ] && leaf=$(printf 'n%.0s' $(seq 251))
  if [ "$where" = in_the_backup_folder ]; then
    user=("${unprivileged[@]}") place=place
    chown nobody:nogroup "$tmp"
    mkdir -p "$d/place" "$d/home"
    chown nobody:nogroup "$d/home"
  fi
  comment_figure 20000 >"$d/fig.vxt"
  big_old_output >"$d/$place/$leaf.tex"
  ln "$d/$place/$leaf.tex" "$d/$place/second.tex"
  [ "$where" = in_the_backup_folder ] && chown nobody:nogroup "$d/$place/$leaf.tex"
  inode=$(stat -c %i "$d/$place/$leaf.tex")
  case $where in
    beside_by_its_name) backup=$d/out.tex.vxtconv-backup shown=$(realpath "$dir")/out.tex.vxtconv-backup ;;
    beside_by_its_inode) backup=$d/$inode.vxtconv-backup shown=$(realpath "$dir")/$inode.vxtconv-backup ;;
    in_the_backup_folder)
      folder=/home/.local/state/vxtconv/$(stat -c %d "$d/$place/$leaf.tex")-$inode.vxtconv-backup
      backup=$d$folder shown=$dir$folder ;;
  esac
  sync
  moment=
  [ "$moment_row" = while ] && moment=VXT_STOP_WRITING=$leaf.tex:2
  crash_convert fig "$place/$leaf"
  moment=
  if [ "$moment_row" = after ]; then
    expect_success
    xfs_crash
    expect_content "$d/$place/second.tex" comment_picture 20000
    [ "$d/$place/$leaf.tex" -ef "$d/$place/second.tex" ] || problem "the output lost its other name"
    expect_absent "$backup"
  else
    xfs_crash
    expect_content "$backup" big_old_output
    before=$(cksum <"$d/$place/second.tex")
    crash_convert fig "$place/$leaf"
    expect_failure "Path/File access error"
    expect_line "vxtconv: $place/$leaf.tex: a backup of an earlier run is in the way: $shown may hold the output's old content; put it back or remove it"
    [ "$(cksum <"$d/$place/second.tex")" = "$before" ] || problem "the refused run changed the output"
    # Put back as the message says, the old content is whole again and the next run goes on.
    cat "$backup" >"$d/$place/second.tex" 2>/dev/null && rm "$backup"
    expect_content "$d/$place/$leaf.tex" big_old_output
  fi
  crash_convert fig "$place/$leaf"
  expect_success
  expect_content "$d/$place/second.tex" comment_picture 20000
  expect_absent "$backup"
  xfs_end
  end
done <<'TABLE'
beside_by_its_name   while
beside_by_its_inode  while
in_the_backup_folder while
beside_by_its_name   after
in_the_backup_folder after
TABLE

begin nothing_outside_changed
[ "$(devices_state)" = "$devices_before" ] ||
  problem "devices changed: $(diff <(echo "$devices_before") <(devices_state))"
new_in_tmp() { comm -13 <(echo "$tmp_before") <(tmp_temporaries) | grep .; }
if new_in_tmp >/dev/null; then
  sleep 2
  new_in_tmp >/dev/null && problem "left in /tmp: $(new_in_tmp | tr '\n' ' ')"
fi
end

echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ] || { echo "failed: ${failures[*]}"; exit 1; }
[ "$skipped" -eq 0 ] || skip "cases that this machine cannot give: ${skips[*]}"
exit 0
