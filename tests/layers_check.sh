#!/bin/sh
# Every include runs downward: a file of src/LAYER includes only the
# folders that LAYER may reach below, and its own; a test (NAME_test.cc)
# the same, and test_support.  A quoted include without a folder counts
# as a file's own folder.
#
# usage: layers_check.sh SRCDIR
# exit status: 0 passed, 1 an include runs upward or sideways.

. "$(dirname "$0")/lib.sh"
need_args "SRCDIR" "$@"
check_name=layers

# may_include LAYER: the folders a file of LAYER may include, its own
# among them.  draw and text are side by side; platform is reached only
# from cli and run.
may_include() {
  case $1 in
    base) echo "base" ;;
    record) echo "base record" ;;
    draw) echo "base record draw" ;;
    text) echo "base record text" ;;
    dispatch) echo "base record draw text dispatch" ;;
    platform) echo "base platform" ;;
    cli) echo "base record draw text dispatch platform cli" ;;
    run) echo "base record draw text dispatch platform cli run" ;;
    test_support) echo "base record draw text dispatch platform test_support" ;;
    *) echo "" ;;
  esac
}

cd "$1/src" || exit 2
for file in */*.h */*.cc; do
  layer=${file%%/*}
  allowed=$(may_include "$layer")
  if [ -z "$allowed" ]; then
    fail "$file: $layer is not a layer of the table; add it to may_include"
    continue
  fi
  case $file in *_test.cc) allowed="$allowed test_support" ;; esac
  # The folder of every quoted include, or "." for one without a folder.
  for target in $(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
                  sed 's|^[^/]*$|./&|; s|/.*||'); do
    [ "$target" = . ] && target=$layer
    case " $allowed " in
      *" $target "*) pass ;;
      *) fail "$file includes $target/, which $layer may not reach" ;;
    esac
  done
done
finish
