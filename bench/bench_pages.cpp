// One run of each page handler on typical inputs: the work done on every keystroke.
#include <benchmark/benchmark.h>

#include <string>

#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"

namespace {

using sparvik::LogLinPage;
using sparvik::MismatchPage;
using sparvik::ReturnLossPage;

// Arg: the reflection quantity (0 mismatch loss, 1 reflection coefficient, 2 return loss, 3 SWR).
void BM_ReturnLossInputNumChange(benchmark::State& state) {
  static const char* const kInputs[] = {"1.1", "0.5", "20", "1.5"};
  ReturnLossPage page;
  page.ParmChoice = static_cast<int>(state.range(0));
  page.InputNum = kInputs[state.range(0)];
  page.CouplerDirect = "30";
  for (auto _ : state) {
    page.InputNumChange();
    benchmark::DoNotOptimize(page.SWR_Upr.data());
  }
}
BENCHMARK(BM_ReturnLossInputNumChange)->DenseRange(0, 3);

void BM_MismatchMis1InputChange(benchmark::State& state) {
  static const char* const kInputs[][2] = {
      {"1.1", "1.1"}, {"0.5", "0.5"}, {"20", "6"}, {"1.5", "2"}};
  MismatchPage page;
  page.ParmChoice2 = static_cast<int>(state.range(0));
  page.Mis1Input = kInputs[state.range(0)][0];
  page.Mis2Input = kInputs[state.range(0)][1];
  for (auto _ : state) {
    page.Mis1InputChange();
    benchmark::DoNotOptimize(page.MaxSWRText.data());
  }
}
BENCHMARK(BM_MismatchMis1InputChange)->DenseRange(0, 3);

// Arg: the unit code; one of each group (dB, dBm, Watts) and the longest chain (Volts).
void BM_LogLinInputChange(benchmark::State& state) {
  LogLinPage page;
  page.InputUnits = static_cast<int>(state.range(0));
  page.LogLinInput = "1.1";
  for (auto _ : state) {
    page.LogLinInputChange();
    benchmark::DoNotOptimize(page.VoltRatio_box.data());
  }
}
BENCHMARK(BM_LogLinInputChange)->Arg(0)->Arg(1)->Arg(6)->Arg(9);

// A typing user also sees the error path: a text that is no number.
void BM_ReturnLossNoNumber(benchmark::State& state) {
  ReturnLossPage page;
  page.InputNum = "1,1";
  page.CouplerDirect = "30";
  for (auto _ : state) {
    page.InputNumChange();
    benchmark::DoNotOptimize(page.Refl0Err.Caption.data());
  }
}
BENCHMARK(BM_ReturnLossNoNumber);

}  // namespace
