// Building the report: each section from computed pages, and the whole four-page report that one
// press of "Print" makes before the document starts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/Constants.h"
#include "app/LogLinPage.h"
#include "app/MismatchPage.h"
#include "app/ReturnLossPage.h"
#include "printing/Report.h"

namespace {

using namespace sparvik;

struct Pages {
  ReturnLossPage returnLoss;
  MismatchPage mismatch;
  LogLinPage logLin;

  // The inputs go in before the handlers run, because each handler computes its page from those
  // fields. Quantities not set here keep the pages' defaults. Unit code 1 is dBm, so the level
  // page holds 0 dBm, which is 1 mW.
  Pages() {
    returnLoss.InputNum = "1.1";
    returnLoss.CouplerDirect = "30";
    returnLoss.InputNumChange();
    mismatch.Mis1Input = "1.1";
    mismatch.Mis2Input = "1.1";
    mismatch.Mis1InputChange();
    logLin.InputUnits = 1;
    logLin.LogLinInput = "0";
    logLin.LogLinInputChange();
  }
};

// Built once, at the first call, and then shared as const, so the sections are timed on finished
// results and not on the pages' arithmetic.
const Pages& computed() {
  static const Pages pages;
  return pages;
}

void BM_ReturnLossSection(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReturnLossSection(computed().returnLoss));
}
BENCHMARK(BM_ReturnLossSection);

void BM_MismatchSection(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(MismatchSection(computed().mismatch));
}
BENCHMARK(BM_MismatchSection);

void BM_LogLinSection(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(LogLinSection(computed().logLin));
}
BENCHMARK(BM_LogLinSection);

// Needs nothing from computed(): its text comes from the constants table alone.
void BM_ConstantsSection(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ConstantsSection(ConstantsList));
}
BENCHMARK(BM_ConstantsSection);

// Arg 0: combined, 1: separate pages.
void BM_BuildReportAllFour(benchmark::State& state) {
  // The fields are filled by position: four sections switched on, then the choice of separate
  // pages, so Arg 1 gives true there and Arg 0 false.
  ReportSelection selection{true, true, true, true, state.range(0) != 0};
  for (auto _ : state)
    benchmark::DoNotOptimize(buildReport(computed().returnLoss, computed().mismatch,
                                         computed().logLin, ConstantsList, selection));
}
BENCHMARK(BM_BuildReportAllFour)->Arg(0)->Arg(1);

// The longest lines the report can meet: every input at its 255 characters.
void BM_ReturnLossSectionLongInput(benchmark::State& state) {
  // A copy, since the computed pages are shared with the other benchmarks. The handler is not run
  // again: only the two input texts grow to 255 characters, while the results stay those of 1.1
  // and 30.
  ReturnLossPage page = computed().returnLoss;
  page.InputNum = std::string(255, '9');
  page.CouplerDirect = std::string(255, '3');
  for (auto _ : state) benchmark::DoNotOptimize(ReturnLossSection(page));
}
BENCHMARK(BM_ReturnLossSectionLongInput);

}  // namespace
