#!/usr/bin/env bash
# Runs every benchmark, the start-up probe and sparvik-calc's batch run (bench/bench_cli.sh),
# then prints one table: each figure, its target and PASS or MISS. Run by hand on a quiet
# machine (never by CTest):
#   bench/run-all.sh [build dir]        default build/release, e.g. from
#   cmake --preset release && cmake --build --preset release
# BENCH_MIN_TIME (seconds, default 0.1) and BENCH_REPETITIONS (default 5) tune the core benchmarks.
# STARTUP_RUNS (default 41) is how many starts each program gets: the two first-paint medians of
# 15 starts swing by a tenth of the ratio from one run to the next on a shared machine, of 41
# starts by about two hundredths.
# The start-up probe and the keystroke-to-pixel benchmark need a real X server: the one in
# BENCH_DISPLAY if set, else a private Xvfb started here (1280x800, no window manager).
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build/release}
[[ $build = /* ]] || build="$PWD/$build"
[ -d "$build" ] || build="$here/${1:-build/release}"
bin="$build/bench"
for tool in bench_core bench_gui bench_help startup_probe startup_bare bench_keystroke_x11; do
  if [ ! -x "$bin/$tool" ]; then
    echo "run-all: $bin/$tool is missing; build the benchmarks first, e.g." >&2
    echo "  cmake --preset release && cmake --build --preset release" >&2
    exit 1
  fi
done
# The window benchmarks need no display; a person may still ask for one with QT_QPA_PLATFORM.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# Without a runtime directory every Qt program warns at start, which shifts its start-up time.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

if [ -n "${BENCH_DISPLAY:-}" ]; then
  xdisplay=$BENCH_DISPLAY
else
  command -v Xvfb >/dev/null || { echo "run-all: Xvfb is missing (package xvfb)" >&2; exit 1; }
  # -displayfd picks a free display number and tells it once the server is ready.
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { cat "$work/xvfb.err" >&2; exit 1; }
  xdisplay=:$(head -n1 "$work/display")
fi

echo "Running the core, keystroke and help benchmarks and the start-up probe ..." >&2
echo "(X server $xdisplay)" >&2
"$bin/bench_core" --benchmark_format=console --benchmark_color=false \
  --benchmark_min_time="${BENCH_MIN_TIME:-0.1}" --benchmark_repetitions="${BENCH_REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true >"$work/core.txt" 2>"$work/core.err" ||
  { cat "$work/core.err" >&2; exit 1; }
"$bin/bench_gui" --benchmark_format=console --benchmark_color=false \
  >"$work/gui.txt" 2>"$work/gui.err" || { cat "$work/gui.err" >&2; exit 1; }
# The help window's worst files; the window's own messages (no raise() offscreen) are dropped.
"$bin/bench_help" --benchmark_format=console --benchmark_color=false --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true >"$work/help.txt" 2>"$work/help.err" ||
  { cat "$work/help.err" >&2; exit 1; }
DISPLAY=$xdisplay "$bin/startup_probe" --figures --runs="${STARTUP_RUNS:-41}" "$bin/startup_bare" "$build/app/sparvik" \
  >"$work/startup.txt" 2>"$work/startup.err" || { cat "$work/startup.err" >&2; exit 1; }
DISPLAY=$xdisplay "$bin/bench_keystroke_x11" --figures >>"$work/startup.txt" \
  2>"$work/keystroke.err" || { cat "$work/keystroke.err" >&2; exit 1; }
"$here/bench/bench_cli.sh" --figures "$build" >"$work/cli.txt" 2>"$work/cli.err" ||
  { cat "$work/cli.err" >&2; exit 1; }

# Google Benchmark's console lines: "<name>_median  <time> <unit>  <cpu> <unit>  <iterations>".
# Each median becomes "<name> <nanoseconds>".
medians() {
  awk '$1 ~ /_median$/ {
    name = substr($1, 1, length($1) - 7); t = $2; u = $3
    if (u == "us") t *= 1e3; else if (u == "ms") t *= 1e6; else if (u == "s") t *= 1e9
    print name, t
  }' "$1"
}
medians "$work/core.txt" >"$work/medians.txt"
medians "$work/gui.txt" >>"$work/medians.txt"
medians "$work/help.txt" >>"$work/medians.txt"

awk -v build="$build" -v platform="$QT_QPA_PLATFORM" '
  FILENAME ~ /medians/ { ns[$1] = $2; order[++n] = $1; next }
  { fig[$1] = $2 }
  function human(t) {
    if (t < 1e3) return sprintf("%.1f ns", t)
    if (t < 1e6) return sprintf("%.2f us", t / 1e3)
    return sprintf("%.2f ms", t / 1e6)
  }
  function row(what, shown, target, pass) {
    verdict = target == "-" ? "-" : (pass ? "PASS" : "MISS")
    printf "%-46s %14s  %-12s %s\n", what, shown, target, verdict
    if (verdict == "MISS") misses++
  }
  function group(title) { printf "\n%s\n", title }
  # Every benchmark whose name starts with one of the prefixes, against a limit in ns (0: none).
  function timed(prefixes, limit, target,    i, name, k, p, np, list) {
    np = split(prefixes, list, " ")
    for (i = 1; i <= n; i++) {
      name = order[i]
      for (k = 1; k <= np; k++) {
        p = list[k]
        if (index(name, p) == 1) {
          row(name, human(ns[name]), target, limit == 0 || ns[name] <= limit)
          break
        }
      }
    }
  }
  END {
    printf "Sparvik performance, %s (%s platform); medians unless said\n", build, platform
    printf "%-46s %14s  %-12s %s\n", "figure", "measured", "target", "verdict"
    group("RF math routines")
    timed("Unary/ Binary/", 100, "<= 100 ns")
    group("Text rules")
    timed("ParseNumberText/", 200, "<= 200 ns")
    timed("FormatResultValue/", 500, "<= 500 ns")
    group("Page handlers (one run each)")
    timed("BM_ReturnLossInputNumChange BM_MismatchMis1InputChange BM_LogLinInputChange BM_ReturnLossNoNumber", 5000, "<= 5 us")
    group("Report (printing)")
    timed("BM_ReturnLossSection BM_MismatchSection BM_LogLinSection BM_ConstantsSection BM_BuildReport", 0, "-")
    group("Keystroke through the real widgets (page 0 return loss, 1 mismatch, 2 log/linear)")
    timed("BM_Keystroke/", 200000, "<= 200 us")
    timed("BM_KeystrokeAndRepaint/", 0, "-")
    group("Help press on the worst files under 4 MiB: read, parse, render, whole layout, paint")
    timed("BM_HelpPressCold/ BM_HelpPressWarm/", 500e6, "<= 500 ms")
    timed("BM_HelpParse/ BM_HelpRender/", 0, "-")
    group("Key press to the last repainted pixel, X server (XTEST + DAMAGE), medians of " fig["keys"] " keys")
    if ("key_ratio" in fig) {
      row("bare QLineEdit window", human(fig["key_bare_us"] * 1e3), "-", 0)
      row("Sparvik, first input", human(fig["key_main_us"] * 1e3), "-", 0)
      row("  rectangles / pixels per key", fig["key_main_rects"] " / " fig["key_main_pixels"], "-", 0)
      row("ratio", sprintf("%.2f", fig["key_ratio"]), "<= 1.20", fig["key_ratio"] <= 1.2)
    }
    if ("key_edits_ratio" in fig) {
      row("edit + 12 read-only QLineEdits, plain Qt", human(fig["key_edits_us"] * 1e3), "-", 0)
      row("edit + 12 framed QLabels, plain Qt", human(fig["key_labels_us"] * 1e3), "-", 0)
      row("Sparvik / those windows", sprintf("%.2f / %.2f", fig["key_edits_ratio"], fig["key_labels_ratio"]), "-", 0)
    }
    group("Start-up against a bare 4-tab Qt program, X server, medians of " fig["runs"] " starts each")
    if ("paint_ratio" in fig) {
      row("bare program, spawn to first paint", human(fig["paint_bare_us"] * 1e3), "-", 0)
      row("Sparvik, spawn to first paint", human(fig["paint_main_us"] * 1e3), "-", 0)
      row("ratio, first paint", sprintf("%.2f", fig["paint_ratio"]), "<= 1.20", fig["paint_ratio"] <= 1.2)
      row("bare program, RSS 1 s after the map", fig["rss_bare_kb"] " kB", "-", 0)
      row("Sparvik, RSS 1 s after the map", fig["rss_main_kb"] " kB", "-", 0)
      row("ratio, RSS", sprintf("%.2f", fig["rss_ratio"]), "<= 1.10", fig["rss_ratio"] <= 1.1)
    }
    group("sparvik-calc: a million return-loss rows, CSV out (bench/bench_cli.sh)")
    if ("cli_rows_per_s" in fig) {
      row("rows per second, one core", fig["cli_rows_per_s"], ">= 300000", fig["cli_rows_per_s"] >= 300000)
      row("peak RSS, 1,000,000 rows", fig["cli_rss_1m_kb"] " kB", "-", 0)
      row("peak RSS, 10,000,000 rows", fig["cli_rss_10m_kb"] " kB", "= 1M rows", fig["cli_rss_10m_kb"] <= fig["cli_rss_1m_kb"] * 1.05)
    }
    printf "\n%d figure(s) missed their target\n", misses
  }
' "$work/medians.txt" "$work/startup.txt" "$work/cli.txt"
