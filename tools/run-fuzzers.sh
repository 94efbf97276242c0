#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a build dir of their own and runs each one for a
# bounded time, all at once, on a scratch copy of its seed corpus (fuzz/corpus/<name>), so the
# corpus in the repository never grows. Fails when a target crashes, leaks, hangs or is missing.
#
#   tools/run-fuzzers.sh
#
#   SPARVIK_FUZZ_SECONDS    time per target, default 60
#   SPARVIK_FUZZ_BUILD_DIR  build dir, default build/fuzz
#
# A dictionary fuzz/<target>.dict is used when there is one, and fuzz/<target>.options, when
# there is one, holds more libFuzzer flags for that target, one a line, after the defaults (so
# "-timeout=1" there makes a slow input fail that target).
# A crashing input is kept as <build dir>/artifacts/<target>/crash-*; replay it with
#   <build dir>/fuzz/<target> <that file>
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="${SPARVIK_FUZZ_BUILD_DIR:-$here/build/fuzz}"
seconds="${SPARVIK_FUZZ_SECONDS:-60}"

command -v clang++ >/dev/null || { echo "run-fuzzers: clang++ is missing" >&2; exit 2; }

# The core is built with the same instrumentation as the targets. Warnings do not stop this
# build: clang may see things GCC does not, and the GCC build is where they are errors.
sanitize="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer" \
  -DSPARVIK_GUI=OFF -DSPARVIK_TESTS=OFF -DSPARVIK_BENCH=OFF -DSPARVIK_FUZZ=ON \
  -DSPARVIK_WERROR=OFF >/dev/null
cmake --build "$build" --parallel

# Every fuzz/fuzz_*.cpp is a target of the same name.
targets=()
for src in "$here"/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
rm -rf "$build/artifacts"

pids=()
for t in "${targets[@]}"; do
  exe="$build/fuzz/$t"
  [ -x "$exe" ] || { echo "run-fuzzers: $t was not built" >&2; exit 1; }
  corpus="$scratch/$t/corpus"
  mkdir -p "$corpus" "$build/artifacts/$t" "$scratch/$t/config"
  seeds="$here/fuzz/corpus/${t#fuzz_}"
  if [ -d "$seeds" ]; then cp -R "$seeds"/. "$corpus"/; fi
  dict=()
  if [ -f "$here/fuzz/$t.dict" ]; then dict=(-dict="$here/fuzz/$t.dict"); fi
  options=()
  if [ -f "$here/fuzz/$t.options" ]; then
    while read -r flag; do
      case "$flag" in ''|'#'*) ;; *) options+=("$flag") ;; esac
    done <"$here/fuzz/$t.options"
  fi
  echo "== $t: ${seconds} s, $(find "$corpus" -type f | wc -l) seeds ${options[*]}"
  # A scratch settings location, whatever a target does with the settings file.
  XDG_CONFIG_HOME="$scratch/$t/config" HOME="$scratch/$t" \
    "$exe" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" "${options[@]}" -artifact_prefix="$build/artifacts/$t/" "$corpus" >"$scratch/$t/log.txt" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$t/log.txt")
    echo "ok:   $t (${runs:-?} runs, no crash)"
  else
    failed=1
    echo "FAIL: $t crashed; the end of its log:" >&2
    tail -n 60 "$scratch/$t/log.txt" | sed 's/^/   | /' >&2
    ls "$build/artifacts/$t" | sed "s|^|   kept: $build/artifacts/$t/|" >&2
  fi
done
exit "$failed"
