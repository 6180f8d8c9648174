#!/bin/sh
# The npm package of `make npm`, installed from its tarball into a scratch project with no
# registry to reach, then run: `npx vxtconv` against the native converter on the same files
# and arguments (standard output, standard error, exit status and every file left, byte for
# byte), and the JavaScript API's convert() against the native output.
#
# usage: npm_check.sh VXTCONV SRCDIR TARBALL
# exit status: 0 passed, 1 failed, 2 wrong arguments, 77 skipped (no tarball, no node or npm).

. "$(dirname "$0")/../lib.sh"
need_args "VXTCONV SRCDIR TARBALL" "$@"
[ -f "$3" ] || skip "no npm package $3: make it with make npm (Debian: apt-get install emscripten npm)"
need_programs "nodejs npm" node npm npx
setup_work npm "$2" "$1"
tarball=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")

# No registry is reachable: the install and npx must find everything in the tarball.
export npm_config_registry=http://127.0.0.1:9/
export npm_config_cache="$work/cache"
mkdir "$work/project"
echo '{"name": "scratch", "private": true}' >"$work/project/package.json"
if ! (cd "$work/project" && npm install --offline --no-audit --no-fund "$tarball") \
     >"$work/install.log" 2>&1; then
  fail "the package does not install from its tarball offline: $(tail -5 "$work/install.log")"
  finish
fi
pass
[ -f "$work/project/node_modules/vxtconv/vxtconv.d.ts" ] && pass ||
  fail "the package holds no vxtconv.d.ts"

header=' Vextal VXT file\r\nsecond line\r\n'
# make_files DIR: the same inputs, and an old output to be kept or replaced, in DIR.
make_files() {
  mkdir -p "$1/sub"
  cp "$src/examples/demo.vxt" "$1/demo.vxt"
  printf "$header"'L,4,100,200,300,400,\r\nL,4,100,200,300,400\r\n' >"$1/broken.vxt"
  printf 'Vextal VXT file\r\nL,4,100,200,300,400,\r\n' >"$1/notvxt.vxt"
  printf "$header"'L,4,100,200,300,400,\r\n' >"$1/line.vxt"
  : >"$1/empty.vxt"
  printf 'old\n' >"$1/kept.tex"
}

# The cases: the arguments, each on one line; "|" stands for an empty argument list, and
# "<FILE" before them gives FILE as standard input (else an empty file).
cases='demo.vxt demo.tex --kanji=auto
demo -WIDE -150
demo out -SMALL -NOROTATE --kanji=euc
line.vxt
broken.vxt kept.tex
notvxt.vxt kept.tex
line.vxt kept.tex -50 -noblcknarrw
nothere.vxt
empty.vxt
line.vxt nodir/out.tex
line.vxt sub
line.vxt sub/
line.vxt line.vxt
line.vxt --kanji=klingon
--help
--version
<demo.vxt - piped.tex
<line.vxt - -
<demo.vxt - out.tex --kanji=auto
line.vxt -
line.vxt out.tex -INTERACTIVE
|'

# run_in DIR COMMAND...: runs the case in DIR with $stdin as standard input; its stdout,
# stderr and status beside DIR.
run_in() {
  dir=$1
  shift
  (cd "$dir" && "$@" <"$stdin" >"$dir.out" 2>"$dir.err"; echo $? >"$dir.status")
}

n=0
echo "$cases" | while IFS= read -r line; do
  n=$((n + 1))
  [ "$line" = "|" ] && line=
  stdin=$work/nothing
  case $line in "<"*)
    stdin=${line%% *}
    stdin=$work/native/${stdin#<}
    line=${line#* } ;;
  esac
  rm -rf "$work/native" "$work/npx" "$work/native".* "$work/npx".*
  make_files "$work/native"
  make_files "$work/npx"
  : >"$work/nothing"
  # shellcheck disable=SC2086 # the case's words are split as the shell splits a command line
  run_in "$work/native" "$conv" $line
  # shellcheck disable=SC2086
  run_in "$work/npx" npx --offline --prefix "$work/project" vxtconv $line
  for part in out err status; do
    if cmp -s "$work/native.$part" "$work/npx.$part"; then
      pass
    else
      fail "vxtconv $line: standard $part differs from the native one:" \
        "$(diff "$work/native.$part" "$work/npx.$part" | head -8)"
    fi
  done
  if diff -r "$work/native" "$work/npx" >"$work/files.diff" 2>&1; then
    pass
  else
    fail "vxtconv $line: the files left differ: $(head -8 "$work/files.diff")"
  fi
  echo "$passed $failed" >"$work/tally"
done
# The loop ran in a subshell: take its tally.
read -r passed failed <"$work/tally"

# Memory stays flat whatever the drawing's size: the work file goes to TMPDIR, as natively.
if [ -x /usr/bin/time ]; then
  mkdir "$work/memory"
  for size in 2000000 20000000; do
    python3 "$src/bench/gen_vxt.py" mixed --bytes $size "$work/memory/$size.vxt"
    (cd "$work/memory" && /usr/bin/time -f %M -o $size.rss \
       node "$work/project/node_modules/vxtconv/cli.js" $size.vxt $size.tex >/dev/null 2>&1)
  done
  small=$(cat "$work/memory/2000000.rss")
  large=$(cat "$work/memory/20000000.rss")
  echo "measured: npx vxtconv's peak memory $small KB for a 2 MB drawing, $large KB for 20 MB"
  [ "$large" -lt $((small + 16384)) ] && pass ||
    fail "memory grows with the drawing: $small KB for 2 MB, $large KB for 20 MB"
else
  echo "the memory case needs /usr/bin/time (Debian: apt-get install time); left out"
fi

# The API: convert() of the same bytes with the same options gives the native output.
make_files "$work/api"
(cd "$work/api" && "$conv" demo.vxt demo.tex -WIDE -150 --kanji=sjis 2>native.err)
cat >"$work/project/api.js" <<'EOF'
const { convert } = require('vxtconv');
const fs = require('fs');
(async () => {
  const bytes = fs.readFileSync(process.argv[2] + '/demo.vxt');
  const r = await convert(bytes, { name: 'demo.vxt', words: ['-WIDE'], scale: 150, kanji: 'sjis' });
  fs.writeFileSync(process.argv[2] + '/api.tex', r.tex);
  fs.writeFileSync(process.argv[2] + '/api.err', r.messages);
  const bad = await convert(new TextEncoder().encode('not a drawing\r\n'), { name: 'bad.vxt' });
  console.log(r.status, r.name, bad.status, 'tex' in bad);
})();
EOF
got=$(cd "$work/project" && node api.js "$work/api" 2>&1)
[ "$got" = "0 demo.tex 1 false" ] && pass || fail "convert(): status, name and the failure's: $got"
cmp -s "$work/api/api.tex" "$work/api/demo.tex" && pass ||
  fail "convert(): the picture differs from the native output"
cmp -s "$work/api/api.err" "$work/api/native.err" && pass ||
  fail "convert(): the messages differ: $(diff "$work/api/native.err" "$work/api/api.err" | head -5)"
finish
