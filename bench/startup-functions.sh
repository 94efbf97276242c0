#!/usr/bin/env bash
# Writes app/startup-functions.txt again: the functions of the sparvik program that run from its
# start until it has been idle with its window shown, recorded by callgrind on a private Xvfb.
# The link places these together (app/CMakeLists.txt). Run by hand after larger changes:
#   bench/startup-functions.sh [build dir]        default build/release
# Needs valgrind and Xvfb. Takes about half a minute.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
[[ $build = /* ]] || build="$PWD/$build"
program="$build/app/sparvik"
list="$here/app/startup-functions.txt"
[ -x "$program" ] || { echo "startup-functions: $program is missing; build it first" >&2; exit 1; }
for tool in valgrind callgrind_annotate Xvfb; do
  command -v "$tool" >/dev/null || { echo "startup-functions: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  [ -n "${KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/runtime" "$work/config"

display=
for n in $(seq 70 99); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "startup-functions: no free X display number" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

# Under callgrind the window needs some seconds to show; 30 s leave it idle for a good while.
# SIGINT ends the program, and callgrind writes what it counted.
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
  timeout -s INT 30 valgrind --tool=callgrind --demangle=no \
  --callgrind-out-file="$work/callgrind.out" "$program" >/dev/null 2>&1 || true

header=$(grep '^#' "$list")
# Every function callgrind saw that the program itself defines (callgrind does not always know
# which object a function came from, so the program's own symbol table decides).
nm --defined-only "$program" | awk '$2 ~ /^[TtWw]$/ { print $3 }' | sort -u >"$work/defined"
callgrind_annotate --threshold=100 "$work/callgrind.out" |
  sed -nE 's/^ *[0-9,]+ \([^)]*\) +[^:]*:([^ ]+) \[.*$/\1/p' | sed -E "s/'[0-9]+$//" |
  grep '^_Z' | sort -u >"$work/called" || true
names=$(comm -12 "$work/defined" "$work/called")
[ -n "$names" ] || { echo "startup-functions: callgrind recorded no function of $program" >&2; exit 1; }
printf '%s\n%s\n' "$header" "$names" >"$list"
echo "startup-functions: $(printf '%s\n' "$names" | wc -l) functions in $list"
