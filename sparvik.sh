#!/usr/bin/env bash
# Sets up, builds and starts Sparvik, or runs its whole test suite.
#   ./sparvik.sh run    install what is missing, build (Release), start Sparvik
#   ./sparvik.sh test   install what is missing, build (Release), run every test with CTest
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build="${SPARVIK_BUILD_DIR:-$here/build/release}"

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

build() {
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$build" --parallel
}

case "${1:-}" in
  run)
    install_packages
    build
    exec "$build/sparvik"
    ;;
  test)
    install_packages
    build
    ctest --test-dir "$build" --output-on-failure --timeout 60 --parallel "$(nproc)"
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
