#!/usr/bin/env bash
# Sets up, builds and starts Sparvik, or runs its whole test suite.
#   ./sparvik.sh run    install what is missing, build (the release preset), start Sparvik
#   ./sparvik.sh test   install what is missing, build (the release preset, warnings as errors),
#                       run every test with CTest
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"

install_packages() {
  local wanted missing=()
  mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/tools/debian-packages.txt")
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# The release preset (build/release); extra arguments go to the configure step.
build() {
  cmake --preset release "$@"
  cmake --build --preset release --parallel
}

case "${1:-}" in
  run)
    install_packages
    build
    exec "$here/build/release/app/sparvik"
    ;;
  test)
    install_packages
    # The tests hold the code to its warnings too: one is an error here, so CI fails on it.
    build -DSPARVIK_WERROR=ON
    ctest --preset release --timeout 60 --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
