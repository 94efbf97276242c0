// Cost of the two text rules: every keystroke parses the inputs and formats every result panel.
#include <benchmark/benchmark.h>

#include <string_view>

#include "app/TextRules.h"
#include "settings/Settings.h"

namespace {

void ParseNumberText(benchmark::State& state, std::string_view text) {
  double value = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(sparvik::ParseNumber(text, value));
    benchmark::DoNotOptimize(value);
  }
}

void FormatResultValue(benchmark::State& state, double x) {
  const std::int16_t saved = sparvik::DecimalPlaces;
  sparvik::DecimalPlaces = 3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(sparvik::FormatResult(x));
  }
  sparvik::DecimalPlaces = saved;
}

}  // namespace

BENCHMARK_CAPTURE(ParseNumberText, Short, "1.1");
BENCHMARK_CAPTURE(ParseNumberText, SignedExponent, "-123.456e-7");
BENCHMARK_CAPTURE(ParseNumberText, NoNumber, "12 dB");
// More digits than fit 64 bits: the correctly rounding library path.
BENCHMARK_CAPTURE(ParseNumberText, ManyDigits, "0.12345678901234567890123");
BENCHMARK_CAPTURE(FormatResultValue, OnePointOne, 1.1);
BENCHMARK_CAPTURE(FormatResultValue, FillsTheField, 123456.789);
BENCHMARK_CAPTURE(FormatResultValue, Scientific, 1e40);
BENCHMARK_CAPTURE(FormatResultValue, NegativeZero, -0.0);
