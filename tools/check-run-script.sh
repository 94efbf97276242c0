#!/usr/bin/env bash
# Checks that the setup script starts the program where the build puts it, so the README's
# "run" command never points at a stale or missing binary after the build layout changes.
#   tools/check-run-script.sh <sparvik.sh> <build dir> <built program>
set -euo pipefail
script=$1 build=$2 program=$3
relative=${program#"$build"/}
if ! grep -qF "exec \"\$here/build/release/$relative\"" "$script"; then
  echo "check-run-script: $script does not start build/release/$relative, where the program is built" >&2
  exit 1
fi
echo "check-run-script: $script starts build/release/$relative"
