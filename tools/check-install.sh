#!/usr/bin/env bash
# Installs Sparvik with `cmake --install` into a scratch prefix and checks what a desktop and a
# user get from it:
#   1. the installed files: bin/sparvik, share/sparvik/SPARVIK.HLP (the same bytes as help/),
#      the desktop entry, the metainfo, the hicolor PNGs at their sizes and the scalable SVG;
#      bin/sparvik-calc beside bin/sparvik, the man pages sparvik(1) and sparvik-calc(1) (which
#      man renders without a warning) and sparvik-calc's bash completion, which completes the
#      commands; the installed sparvik-calc, run from /, answers a value and --version;
#   2. desktop-file-validate, `appstreamcli validate --no-net --strict` and `validate-tree` on the
#      prefix pass without a remark, and the ids agree: desktop file name, the metainfo's
#      launchable, Icon= and Exec=. The id and the icon sizes are the build's own (its cache),
#      written once in CMakeLists.txt, which also configures them into the program;
#   3. the help file is found: the build is configured with CMAKE_INSTALL_PREFIX=<prefix>, so
#      the data dir compiled into the program (SPARVIK_DATADIR, read from the build's compile
#      commands) must be <prefix>/share/sparvik and hold SPARVIK.HLP. No SPARVIK.HLP lies next to
#      the installed executable, so the data dir is the only way to it;
#   4. the installed program, started from / on the offscreen platform, with a scratch
#      XDG_CONFIG_HOME, is still running after a few seconds (then it is killed);
#   5. with xvfb-run and xdotool at hand: the installed program, started from / on a virtual X
#      display, opens "&Help ..." by its access keys and its help window shows a topic of the
#      file (its title then names the topic: "Sparvik Help - <topic>", or the topic's own title
#      when that starts with "Sparvik Help"; without the file it stays "Sparvik Help"). Without those tools this step says SKIPPED.
#   6. printing: the printing module is installed in lib/sparvik (where the program looks, seen
#      from its own directory) and bin/sparvik does not need Qt's print support; with xvfb-run,
#      xdotool and pdftotext: the installed program has not loaded Qt's print support when its
#      window shows, "&File" > "&Print ..." > "Print" opens the system print dialog from the
#      module (mapped then, with Qt's print support), and, where no print queue is installed,
#      confirming it prints the report to a PDF file.
#
#   tools/check-install.sh            build dir: build/install-check (or $SPARVIK_INSTALL_BUILD_DIR)
#
# The prefix is <build dir>/prefix, emptied before each install; a fixed path keeps the compiled
# data dir, so a second run rebuilds only what changed.
set -euo pipefail

# Steps 5 and 6 run inside xvfb-run: this script again, as `--help-probe <exe> <scratch dir>`
# and `--print-probe <exe> <scratch dir>`.
# start_probe <tag>: starts the program from / on the display; sets pid, and win to its main
# window (empty when none showed up).
start_probe() {
  (cd / && exec env -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$scratch/config-$1" HOME="$scratch" \
    "$exe" >"$scratch/out-$1.txt" 2>&1) &
  pid=$!
  win=$(timeout 30 xdotool search --all --sync --onlyvisible --pid "$pid" --name '^Sparvik$' |
    head -n1) || win=
  [ -n "$win" ] || echo "   the main window did not show up"
}
# end_probe <title pattern>: lists the program's windows so named, ends it, exits with $status.
end_probe() {
  xdotool search --all --onlyvisible --pid "$pid" --name "$1" getwindowname %@ 2>/dev/null |
    sed 's/^/   window: /' || true
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exit "$status"
}

if [ "${1:-}" = --help-probe ]; then
  exe=$2
  scratch=$3
  status=1
  start_probe x
  if [ -n "$win" ]; then
    # No window manager here: give the main window the keyboard, then "&Help" and "&Help ...".
    # A slow start may swallow a key, so a few tries, each closing what the last one opened.
    for _ in 1 2 3; do
      xdotool windowfocus --sync "$win"
      sleep 0.5
      xdotool key --clearmodifiers alt+h
      sleep 0.5
      xdotool key h
      for _ in $(seq 10); do
        sleep 0.5
        if xdotool search --all --onlyvisible --pid "$pid" --name '^Sparvik Help.' >/dev/null
        then
          status=0
          break 2
        fi
      done
      xdotool key Escape Escape
    done
  fi
  end_probe Sparvik
fi

if [ "${1:-}" = --print-probe ]; then
  exe=$2
  scratch=$3
  status=1
  start_probe p
  if [ -n "$win" ]; then
    if grep -q 'libQt6PrintSupport' "/proc/$pid/maps"; then
      echo "   Qt's print support is loaded before anything was printed"
    else
      echo "   no print support loaded at start"
      # "&File", its first item "&Print ...", then "Print" in the print results dialog.
      for _ in 1 2 3; do
        xdotool windowfocus --sync "$win"
        sleep 0.5
        xdotool key --clearmodifiers alt+f
        sleep 0.5
        xdotool key Home Return
        sleep 1
        if xdotool search --all --onlyvisible --pid "$pid" --name '^Print Results$' >/dev/null
        then
          xdotool key Return
          for _ in $(seq 20); do
            sleep 0.5
            xdotool search --all --onlyvisible --pid "$pid" --name '^Print$' >/dev/null || continue
            if ! grep -q '/sparvik-print\.so$' "/proc/$pid/maps" ||
              ! grep -q 'libQt6PrintSupport' "/proc/$pid/maps"; then
              echo "   the print dialog shows, but the module is not mapped"
              break 2
            fi
            echo "   the print dialog shows, from the module"
            # With no print queue the dialog prints to a PDF file in the home folder; with one,
            # confirming would print on it, so it is only closed.
            if [ -n "$(lpstat -e 2>/dev/null)" ]; then
              echo "   a print queue is installed: nothing is printed"
              status=0
              break 2
            fi
            xdotool key Return
            for _ in $(seq 20); do
              sleep 0.5
              for pdf in "$scratch"/*.pdf; do
                [ -f "$pdf" ] || continue
                if pdftotext "$pdf" - 2>/dev/null | grep -q 'Return Loss Calculator'; then
                  echo "   printed: ${pdf##*/}"
                  status=0
                  break 4
                fi
              done
            done
            echo "   no report came out as a PDF file in $scratch"
            break 2
          done
        fi
        xdotool key Escape Escape Escape
      done
    fi
  fi
  end_probe .
fi

here=$(cd "$(dirname "$0")/.." && pwd)
build="${SPARVIK_INSTALL_BUILD_DIR:-$here/build/install-check}"
prefix="$build/prefix"
run_seconds=3

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
pass() { echo "ok:   $*"; }
# check <what> <command...>: the command's success is the check.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}

for tool in cmake desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || { echo "check-install: $tool is missing" >&2; exit 2; }
done

echo "== configure and build ($build)"
# Warnings are the test build's business; this one only has to produce what gets installed.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSPARVIK_GUI=ON -DSPARVIK_TESTS=OFF -DSPARVIK_BENCH=OFF \
  -DSPARVIK_FUZZ=OFF -DSPARVIK_WERROR=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
cmake --build "$build" --parallel

# What the build installs under which name, as its CMakeLists.txt says.
cache_value() { sed -n "s/^$1:INTERNAL=//p" "$build/CMakeCache.txt"; }
app_id=$(cache_value SPARVIK_APP_ID)
IFS=';' read -r -a icon_sizes <<<"$(cache_value SPARVIK_ICON_SIZES)"
if [ -z "$app_id" ] || [ ${#icon_sizes[@]} -eq 0 ]; then
  echo "check-install: no application id or icon sizes in $build/CMakeCache.txt" >&2
  exit 2
fi
echo "   application id $app_id, icons at ${icon_sizes[*]} px"

echo "== install into $prefix"
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

share="$prefix/share"
exe="$prefix/bin/sparvik"
help="$share/sparvik/SPARVIK.HLP"
desktop="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"

echo "== installed files"
check "bin/sparvik is an executable" test -x "$exe"
check "share/sparvik/SPARVIK.HLP is help/SPARVIK.HLP" cmp -s "$help" "$here/help/SPARVIK.HLP"
check "no SPARVIK.HLP next to the executable to hide the data dir" \
  test ! -e "$prefix/bin/SPARVIK.HLP"
# The library directory as the build names it (lib, lib64 or a multiarch lib/<triplet>).
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
module="$prefix/${libdir:-lib}/sparvik/sparvik-print.so"
check "${libdir:-lib}/sparvik/sparvik-print.so, the printing module" test -f "$module"
check "no printing module next to the executable to hide the installed one" \
  test ! -e "$prefix/bin/sparvik-print.so"
if needed=$(readelf -d "$exe" 2>&1) && ! grep -q PrintSupport <<<"$needed"; then
  pass "bin/sparvik does not need Qt's print support"
else
  fail "bin/sparvik needs Qt's print support (or readelf failed): $needed"
fi
check "share/applications/$app_id.desktop" test -f "$desktop"
check "share/metainfo/$app_id.metainfo.xml" test -f "$metainfo"

calc="$prefix/bin/sparvik-calc"
check "bin/sparvik-calc is an executable beside bin/sparvik" test -x "$calc"
for page in sparvik sparvik-calc; do
  man1="$share/man/man1/$page.1"
  if [ ! -f "$man1" ]; then
    fail "share/man/man1/$page.1 is missing"
  elif command -v man >/dev/null; then
    if out=$(MANWIDTH=80 man --warnings -l "$man1" 2>&1 >/dev/null) && [ -z "$out" ]; then
      pass "share/man/man1/$page.1 renders without a warning"
    else
      fail "man $page.1: $out"
    fi
  else
    pass "share/man/man1/$page.1 (man is missing: not rendered)"
  fi
done
completion="$share/bash-completion/completions/sparvik-calc"
if [ -f "$completion" ]; then
  words=$(bash -c 'source "$1"; COMP_WORDS=(sparvik-calc lev); COMP_CWORD=1; _sparvik_calc
    echo "${COMPREPLY[*]}"' _ "$completion" 2>&1)
  check "the bash completion completes \"lev\" to the level commands ($words)" \
    test "$words" = "level level-z"
else
  fail "share/bash-completion/completions/sparvik-calc is missing"
fi
if out=$(cd / && "$calc" --format csv return-loss 20 rl 2>&1) &&
  [ "$(echo "$out" | sed -n 2p | cut -d, -f7)" = 0.044 ]; then
  pass "the installed sparvik-calc, run from /, answers a value"
else
  fail "the installed sparvik-calc does not answer 20 dB return loss: $out"
fi
check "the installed sparvik-calc gives its version" \
  test "$(cd / && "$calc" --version)" = "sparvik-calc $(sed -n 's/^project(Sparvik VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"

# Width and height from the PNG header (big-endian, bytes 16..23).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3*256+$4, $7*256+$8 }'; }
for s in "${icon_sizes[@]}"; do
  png="$share/icons/hicolor/${s}x${s}/apps/$app_id.png"
  if [ ! -f "$png" ]; then fail "icon ${s}x${s} is missing"; continue; fi
  if [ "$(head -c8 "$png" | od -An -tx1 | tr -d ' \n')" != 89504e470d0a1a0a ]; then
    fail "icon ${s}x${s} is not a PNG"
  elif [ "$(png_size "$png")" != "${s}x${s}" ]; then
    fail "icon ${s}x${s} is $(png_size "$png")"
  else
    pass "icon ${s}x${s}"
  fi
done
svg="$share/icons/hicolor/scalable/apps/$app_id.svg"
if [ -f "$svg" ] && cmp -s "$svg" "$here/about/sparvik.svg"; then pass "icon scalable"
else fail "scalable icon is missing or differs from about/sparvik.svg"; fi

echo "== validators"
# desktop-file-validate exits 0 on hints and warnings; a clean entry prints nothing.
if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then pass "desktop-file-validate"
else fail "desktop-file-validate: $out"; fi
if out=$(appstreamcli validate --no-net --strict "$metainfo" 2>&1); then pass "appstreamcli validate"
else fail "appstreamcli validate: $out"; fi
# The tree check also follows the launchable to the installed desktop entry.
if out=$(appstreamcli validate-tree --no-net --strict "$prefix" 2>&1); then
  pass "appstreamcli validate-tree"
else
  fail "appstreamcli validate-tree: $out"
fi

desktop_key() { sed -n "s/^$1=//p" "$desktop" | head -n1; }
check "Exec=sparvik" test "$(desktop_key Exec)" = sparvik
check "Icon=$app_id" test "$(desktop_key Icon)" = "$app_id"
# On X11 a dock or task bar finds the entry of a running window by its WM_CLASS, whose class
# part Qt takes from the application name ("Sparvik"); the id in the entry's file name is no
# window class, so without this key the window stands apart from its launcher.
check "StartupWMClass=Sparvik" test "$(desktop_key StartupWMClass)" = Sparvik
check "metainfo id $app_id" grep -qF "<id>$app_id</id>" "$metainfo"
check "metainfo launches $app_id.desktop" \
  grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo"
check "metainfo provides the binary sparvik" grep -qF "<binary>sparvik</binary>" "$metainfo"

echo "== help file through the compiled data dir"
# The define as the compiler got it, quotes escaped: -DSPARVIK_DATADIR=\"<dir>\"
datadir=$(grep -o 'SPARVIK_DATADIR=[^ ]*' "$build/compile_commands.json" | head -n1 |
  sed -e 's/^SPARVIK_DATADIR=//' -e 's/\\//g' -e 's/"//g')
echo "   compiled data dir: ${datadir:-(none)}"
check "the compiled data dir is $share/sparvik" test "$datadir" = "$share/sparvik"
check "SPARVIK.HLP is in the compiled data dir" test -n "$datadir" -a -f "$datadir/SPARVIK.HLP"

echo "== start the installed program from /"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -m 700 "$scratch/runtime"
export XDG_RUNTIME_DIR="$scratch/runtime"
(
  cd /
  exec env QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$scratch/config" HOME="$scratch" \
    "$exe" >"$scratch/out.txt" 2>&1
) &
pid=$!
sleep "$run_seconds"
if kill -0 "$pid" 2>/dev/null; then
  pass "sparvik still runs after ${run_seconds} s"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
else
  wait "$pid" && rc=0 || rc=$?
  fail "sparvik ended within ${run_seconds} s (exit code $rc)"
fi
if [ -s "$scratch/out.txt" ]; then
  echo "   its output:"
  sed 's/^/   | /' "$scratch/out.txt"
fi

# probe_on_display <probe> <passed> <failed> <skipped> <tool>...: runs a probe of this script on
# a virtual X display when xvfb-run, xdotool and the tools named are at hand.
probe_on_display() {
  local probe=$1 passed=$2 failed=$3 skipped=$4 tool
  shift 4
  for tool in xvfb-run xdotool "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing, $skipped"; return 0; }
  done
  if timeout 90 xvfb-run -a "$0" "$probe" "$exe" "$scratch"; then pass "$passed"
  else fail "$failed"; fi
}

echo "== open its help on a virtual X display"
probe_on_display --help-probe \
  "the installed program, started from /, shows a topic of its help file" \
  "the installed program's help window shows no topic of SPARVIK.HLP" \
  "the help window was not opened"

echo "== print from it on a virtual X display"
probe_on_display --print-probe \
  "the installed program loads its printing module on the first print, not before" \
  "the installed program did not open its print dialog from the module" \
  "nothing was printed" pdftotext

if [ "$failures" -ne 0 ]; then
  echo "check-install: $failures check(s) failed" >&2
  exit 1
fi
echo "check-install: all checks passed"
