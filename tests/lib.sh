# Shared by the script checks (sourced by sh and bash alike): the
# arguments, skipping, the work directory, cleanup on exit and on
# interrupt, and the tally.  A check reads
#
#   . "$(dirname "$0")/../lib.sh"
#   need_args "VXTCONV SRCDIR" "$@"
#   need_programs "debian-package ..." program ...
#   setup_work NAME "$2" "$1"
#   ... pass / fail "why" ...
#   finish
#
# Exit statuses: 0 passed, 1 failed, 2 wrong arguments, 77 skipped, and
# 128 plus the signal's number when interrupted.  The work directory goes
# when the check ends, also on an interrupt; it stays when a check failed
# or KEEP is set.

# need_args "NAME..." ARG...: exit 2 with the usage unless every NAME has
# its argument, and none is empty.
need_args() {
  lib_names=$1
  shift
  for lib_name in $lib_names; do
    if [ $# -eq 0 ] || [ -z "$1" ]; then
      echo "usage: $0 $lib_names" >&2
      exit 2
    fi
    shift
  done
}

# skip WHY: the check cannot run here; exit 77, which CTest counts as
# skipped.
skip() {
  echo "SKIPPED: $*"
  exit 77
}

# need_programs PACKAGES PROGRAM...: skip unless every PROGRAM is on the
# PATH; PACKAGES names what to install.
need_programs() {
  lib_pkgs=$1
  shift
  for lib_p in "$@"; do
    command -v "$lib_p" >/dev/null 2>&1 ||
      skip "$lib_p is not installed, so this check cannot run (Debian: apt-get install $lib_pkgs)"
  done
}

# need_files PACKAGES FILE...: skip unless kpsewhich finds every FILE.
need_files() {
  lib_pkgs=$1
  shift
  for lib_f in "$@"; do
    [ -n "$(kpsewhich "$lib_f")" ] ||
      skip "$lib_f is not installed, so this check cannot run (Debian: apt-get install $lib_pkgs)"
  done
}

# on_exit COMMAND: runs the shell line COMMAND when the check ends,
# however it ends (an interrupt too), before the work directory goes; the
# last one registered runs first.  For background programs to stop,
# mounts to undo and the like.
lib_on_exit=
on_exit() {
  lib_on_exit="$1
$lib_on_exit"
}

# make_work NAME: makes the work directory $work, which goes when the
# check ends (see above).
make_work() {
  work=$(mktemp -d "${TMPDIR:-/tmp}/vxtconv-$1.XXXXXX") || exit 1
  lib_owner=$(lib_self)
}

# lib_self: the process number of the shell that runs it, a subshell's own
# too ($$ names the check's main shell everywhere).
lib_self() {
  exec sh -c 'echo $PPID'
}

# setup_work NAME SRCDIR CONVERTER: sets $src and $conv to absolute paths,
# makes the work directory $work and starts the tally.
setup_work() {
  src=$(cd "$2" && pwd) || exit 2
  conv=$3
  case $conv in */*) conv=$(cd "$(dirname "$conv")" && pwd)/$(basename "$conv") ;; esac
  make_work "$1"
  check_name=$1
}

passed=0
failed=0
check_name=${0##*/}
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

# finish: reports the tally and exits with its status.
finish() {
  echo "$check_name checks: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

# The end of every check, from the EXIT trap with the exit status.
lib_clean_up() {
  lib_status=$1
  trap - EXIT INT TERM HUP
  # A subshell that takes over the traps (a background job signalled before
  # it has reset them) ends alone: the work directory is its parent's.
  if [ -n "${lib_owner:-}" ] && [ "$(lib_self)" != "$lib_owner" ]; then
    exit "$lib_status"
  fi
  eval "$lib_on_exit"
  if [ -n "${work:-}" ] && [ -d "$work" ]; then
    if [ "$lib_status" -eq 1 ] || [ "$failed" -gt 0 ] || [ -n "${KEEP:-}" ]; then
      echo "work files kept in $work"
    else
      # The checks take rights away from their own files.
      chmod -R u+rwx "$work" 2>/dev/null
      rm -rf "$work"
    fi
  fi
  exit "$lib_status"
}

# An interrupt ends the check with 128 plus the signal's number; exit
# runs the EXIT trap, which cleans up.
lib_interrupted() {
  echo "interrupted by SIG$1" >&2
  case $1 in HUP) exit 129 ;; INT) exit 130 ;; *) exit 143 ;; esac
}

trap 'lib_clean_up $?' EXIT
trap 'lib_interrupted HUP' HUP
trap 'lib_interrupted INT' INT
trap 'lib_interrupted TERM' TERM
