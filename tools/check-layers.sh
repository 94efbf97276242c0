#!/usr/bin/env bash
# Checks that the layers between folders point one way. Each subsystem folder holds two layers:
# its Qt-free files (core) and its Qt files (qt); a file is Qt when it or its .h/.cpp partner
# includes a Qt header. Every #include "folder/File.h" between layers is an arrow. It fails when
# a core file includes a Qt one, or when the arrows go round in a loop (a folder's layer
# including one that includes it back). Run by CTest; by hand: tools/check-layers.sh [repo root].
set -euo pipefail

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
folders=(rfmath ui app settings printing about cli)

layer() {  # layer of a source file: folder:core or folder:qt
  local file=$1 stem=${1%.*}
  local kind=core
  for part in "$stem.h" "$stem.cpp"; do
    if [ -f "$part" ] && grep -q '^#include <Q' "$part"; then kind=qt; fi
  done
  echo "${file%%/*}:$kind"
}

edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
status=0
for folder in "${folders[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [ -f "$file" ] || continue
    from=$(layer "$file")
    while read -r target; do
      [ -f "$target" ] || continue
      to=$(layer "$target")
      [ "$from" = "$to" ] && continue
      echo "$from $to" >>"$edges"
      if [ "${from#*:}" = core ] && [ "${to#*:}" = qt ]; then
        echo "check-layers: $file ($from) includes the Qt file $target" >&2
        status=1
      fi
    done < <(sed -n 's/^#include "\([a-z]*\/[^"]*\)".*/\1/p' "$file")
  done
done

sort -u "$edges" -o "$edges"
if ! tsort "$edges" >/dev/null 2>"$edges.err"; then
  echo "check-layers: the layers include each other in a loop:" >&2
  cat "$edges.err" >&2
  status=1
fi
rm -f "$edges.err"
[ "$status" = 0 ] && echo "check-layers: $(wc -l <"$edges") arrows between layers, all one way"
exit "$status"
