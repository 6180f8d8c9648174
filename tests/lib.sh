# Shared by the script checks (sourced): skipping, the work directory and
# the tally.

# need_programs PACKAGES PROGRAM...: skip (77) unless every PROGRAM is on
# the PATH; PACKAGES names what to install.
need_programs() {
  pkgs=$1
  shift
  for p in "$@"; do
    if ! command -v "$p" >/dev/null 2>&1; then
      echo "SKIPPED: $p is not installed, so this check cannot run (Debian: apt-get install $pkgs)"
      exit 77
    fi
  done
}

# need_files PACKAGES FILE...: skip (77) unless kpsewhich finds every FILE.
need_files() {
  pkgs=$1
  shift
  for f in "$@"; do
    if [ -z "$(kpsewhich "$f")" ]; then
      echo "SKIPPED: $f is not installed, so this check cannot run (Debian: apt-get install $pkgs)"
      exit 77
    fi
  done
}

# setup_work NAME SRCDIR CONVERTER: sets $src and $conv to absolute paths
# and makes the work directory $work.
setup_work() {
  src=$(cd "$2" && pwd) || exit 2
  conv=$3
  case $conv in */*) conv=$(cd "$(dirname "$conv")" && pwd)/$(basename "$conv") ;; esac
  work=$(mktemp -d "${TMPDIR:-/tmp}/vxtconv-$1.XXXXXX") || exit 1
  check_name=$1
  passed=0
  failed=0
}

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

# finish: reports the tally and exits with its status.
finish() {
  echo "$check_name checks: $passed passed, $failed failed"
  if [ $failed -gt 0 ] || [ -n "$KEEP" ]; then
    echo "work files kept in $work"
  else
    rm -rf "$work"
  fi
  [ $failed -eq 0 ]
  exit
}
