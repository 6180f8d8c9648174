#!/bin/sh
# Every include runs downward: a file of src/LAYER, in any folder below it,
# includes only the folders that LAYER may reach below, and its own; a
# test (NAME_test.cc) the same, and test_support.  A quoted include
# without a folder counts as a file's own folder.  And no two units (a
# NAME.h with its NAME.cc) include each other.
#
# usage: layers_check.sh SRCDIR
# exit status: 0 passed, 1 an include runs upward or sideways, or two
# units include each other.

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
    svg) echo "base svg" ;;
    run) echo "base record draw text dispatch platform cli svg run" ;;
    test_support) echo "base record draw text dispatch platform test_support" ;;
    *) echo "" ;;
  esac
}

# quoted_includes FILE: the quoted includes of FILE, one a line, each with
# its folder (FILE's own where it names none).
quoted_includes() {
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1" |
    sed "s|^[^/]*\$|${1%/*}/&|"
}

cd "$1/src" || exit 2
make_work layers
# "UNIT INCLUDED-UNIT" for every include between two units, for the pairs below.
unit_edges=$work/unit_edges
: >"$unit_edges"
for file in $(find . -name '*.h' -o -name '*.cc' | sed 's|^\./||' | sort); do
  layer=${file%%/*}
  allowed=$(may_include "$layer")
  if [ -z "$allowed" ]; then
    fail "$file: $layer is not a layer of the table; add it to may_include"
    continue
  fi
  case $file in *_test.cc) allowed="$allowed test_support" ;; esac
  for included in $(quoted_includes "$file"); do
    target=${included%%/*}
    case " $allowed " in
      *" $target "*) pass ;;
      *) fail "$file includes $target/, which $layer may not reach" ;;
    esac
    case $file in *_test.cc) ;; *) echo "${file%.*} ${included%.h}" >> "$unit_edges" ;; esac
  done
done
# A pair appears as "A B" and as "B A"; it is named once, from the first.
sort -u "$unit_edges" -o "$unit_edges"
while read -r unit other; do
  [ "$unit" \< "$other" ] && grep -qx "$other $unit" "$unit_edges" &&
    fail "$unit and $other include each other"
done < "$unit_edges"
finish
