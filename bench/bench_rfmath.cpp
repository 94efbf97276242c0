// Cost of each public RF math routine on inputs the pages typically pass.
#include <benchmark/benchmark.h>

#include "rfmath/Rfmath.h"

namespace {

// MathError outlives a call, so it is cleared in every round and each call starts from the same
// state. Passing x through DoNotOptimize makes the compiler assume it may have changed; otherwise
// f(x) could be computed once and reused.
void Unary(benchmark::State& state, double (*f)(double), double x) {
  for (auto _ : state) {
    rfmath::MathError = false;
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(f(x));
  }
}

// Both operands are hidden from the compiler, as one known operand could still let it simplify
// part of the work.
void Binary(benchmark::State& state, double (*f)(double, double), double a, double b) {
  for (auto _ : state) {
    rfmath::MathError = false;
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(f(a, b));
  }
}

}  // namespace

BENCHMARK_CAPTURE(Binary, Min, rfmath::Min, 0.3, 0.1);
BENCHMARK_CAPTURE(Binary, Max, rfmath::Max, 0.3, 0.1);
// 0.3 is a reflection coefficient, inside 0 to 1: at 1 the standing wave ratio (1 + 0.3) / (1 -
// 0.3) = 1.857 would divide by zero.
BENCHMARK_CAPTURE(Unary, RCtoSWR, rfmath::RCtoSWR, 0.3);
BENCHMARK_CAPTURE(Unary, RCtoRL, rfmath::RCtoRL, 0.3);
BENCHMARK_CAPTURE(Unary, RCtoML, rfmath::RCtoML, 0.3);
BENCHMARK_CAPTURE(Unary, SWRtoRC, rfmath::SWRtoRC, 1.5);
BENCHMARK_CAPTURE(Unary, RLtoRC, rfmath::RLtoRC, 20.0);
BENCHMARK_CAPTURE(Unary, MLtoRC, rfmath::MLtoRC, 0.5);
BENCHMARK_CAPTURE(Unary, DBToVoltRatio, rfmath::DBToVoltRatio, 20.0);
// The coefficient comes first and the directivity in dB second; both are doubles, so the compiler
// would not notice a swap.
BENCHMARK_CAPTURE(Binary, DirectivityError, rfmath::DirectivityError, 0.3, 30.0);
BENCHMARK_CAPTURE(Unary, RadToDeg, rfmath::RadToDeg, 0.5);
BENCHMARK_CAPTURE(Binary, MaxPhaseError, rfmath::MaxPhaseError, 0.3, 0.2);
BENCHMARK_CAPTURE(Binary, MaxMisUpr, rfmath::MaxMisUpr, 0.3, 0.2);
BENCHMARK_CAPTURE(Binary, MaxMisLow, rfmath::MaxMisLow, 0.3, 0.2);
// Takes two standing wave ratios, each at least 1, where the two lines above take coefficients.
BENCHMARK_CAPTURE(Binary, MaxSWR, rfmath::MaxSWR, 1.5, 2.0);
// A power ratio of 100 and a voltage ratio of 10 are the same 20 dB: 10 log 100 = 20 log 10.
BENCHMARK_CAPTURE(Unary, PwrRatioToDB, rfmath::PwrRatioToDB, 100.0);
BENCHMARK_CAPTURE(Unary, VoltRatioToDB, rfmath::VoltRatioToDB, 10.0);
BENCHMARK_CAPTURE(Unary, MilliwattsToDBm, rfmath::MilliwattsToDBm, 2.0);
BENCHMARK_CAPTURE(Unary, WattsToDBm, rfmath::WattsToDBm, 2.0);
BENCHMARK_CAPTURE(Unary, DBWToDBm, rfmath::DBWToDBm, 10.0);
BENCHMARK_CAPTURE(Unary, DBuVToDBm, rfmath::DBuVToDBm, 60.0);
BENCHMARK_CAPTURE(Unary, MicrovoltsToDBm, rfmath::MicrovoltsToDBm, 1000.0);
BENCHMARK_CAPTURE(Unary, VoltsToDBm, rfmath::VoltsToDBm, 0.5);
BENCHMARK_CAPTURE(Unary, DBToPwrRatio, rfmath::DBToPwrRatio, 10.0);
// From here on the input is a level of 10 dBm, that is 10 mW, 0.01 W or -20 dBW.
BENCHMARK_CAPTURE(Unary, DBmToDBW, rfmath::DBmToDBW, 10.0);
BENCHMARK_CAPTURE(Unary, DBmToDBuV, rfmath::DBmToDBuV, 10.0);
BENCHMARK_CAPTURE(Unary, DBmToDBV, rfmath::DBmToDBV, 10.0);
BENCHMARK_CAPTURE(Unary, DBmToMilliwatts, rfmath::DBmToMilliwatts, 10.0);
BENCHMARK_CAPTURE(Unary, DBmToWatts, rfmath::DBmToWatts, 10.0);
BENCHMARK_CAPTURE(Unary, DBmToMicrovolts, rfmath::DBmToMicrovolts, 10.0);
BENCHMARK_CAPTURE(Unary, DBmToVolts, rfmath::DBmToVolts, 10.0);
