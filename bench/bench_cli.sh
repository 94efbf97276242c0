#!/usr/bin/env bash
# sparvik-calc on a long batch: rows per second for a million `return-loss -` rows with CSV out,
# and the peak resident memory for one million and ten million rows (GNU time -v), which must
# be the same: the program streams. Run by hand or by bench/run-all.sh, never by CTest.
#
#   bench/bench_cli.sh [build dir]      default build/release
#   bench/bench_cli.sh --figures [dir]  the same as "name value" lines, for bench/run-all.sh
set -euo pipefail

figures=0
if [ "${1:-}" = --figures ]; then
  figures=1
  shift
fi
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
[[ $build = /* ]] || build="$PWD/$build"
[ -d "$build" ] || build="$here/${1:-build/release}"
calc="$build/cli/sparvik-calc"
[ -x "$calc" ] || { echo "bench_cli: $calc is missing; build it first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "bench_cli: GNU time (/usr/bin/time) is missing" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Readings as a sweep gives them: all four quantities, with and without a directivity, every
# value inside its quantity's range, so no row is an error and none is the same as the next.
rows() {
  awk -v n="$1" 'BEGIN {
    for (i = 0; i < n; i++) {
      k = i % 4; j = i % 997
      if (k == 0) v = sprintf("%.3f,ml", 0.05 + j / 100)
      else if (k == 1) v = sprintf("%.4f,rc", 0.001 + j / 1000)
      else if (k == 2) v = sprintf("%.2f,rl", 0.5 + j / 25)
      else v = sprintf("%.3f,swr", 1.001 + j / 100)
      if (i % 3) v = v "," (10 + i % 31)
      print v
    }
  }'
}

rows 1000000 >"$work/1m.csv"
# Fastest of three runs of the million rows, the CPU time of the program alone.
best=""
for _ in 1 2 3; do
  /usr/bin/time -f "%e %U %S %M" -o "$work/t.txt" \
    "$calc" --format csv return-loss - <"$work/1m.csv" >"$work/out.csv"
  read -r _ user sys rss1 <"$work/t.txt"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { print u + s }')
  if [ -z "$best" ] || awk -v a="$cpu" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$cpu; fi
done
lines=$(wc -l <"$work/out.csv")
[ "$lines" -eq 1000001 ] || { echo "bench_cli: $lines output lines for 1000000 rows" >&2; exit 1; }
rate=$(awk -v c="$best" 'BEGIN { printf "%d", 1000000 / c }')

# Ten million rows straight from the generator: nothing of them is kept on disk.
/usr/bin/time -v -o "$work/t10.txt" "$calc" --format csv return-loss - \
  < <(rows 10000000) >/dev/null
rss1m=$(/usr/bin/time -v -o "$work/t1.txt" "$calc" --format csv return-loss - \
  <"$work/1m.csv" >/dev/null && sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/t1.txt")
rss10m=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/t10.txt")

if [ "$figures" = 1 ]; then
  echo "cli_rows_per_s $rate"
  echo "cli_rss_1m_kb $rss1m"
  echo "cli_rss_10m_kb $rss10m"
else
  echo "sparvik-calc return-loss - (CSV out), $build"
  echo "  1,000,000 rows: ${best} s CPU, ${rate} rows/s (target >= 300000)"
  echo "  peak RSS:  1,000,000 rows ${rss1m} kB, 10,000,000 rows ${rss10m} kB (target: equal)"
fi
