// The summed PSS of the process tree of one idle framework window, against a bare GTK +
// WebKit window in the same run (goal: at most 1.05 times). Each runs alone as a child and
// measures its own tree, so that neither shares pages with the other. The framework turns
// the engine's web-process sandbox on, so the bare window is measured with and without it.
// Needs a display: bench/framework/run.sh framework_memory_bench
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_app.h"

namespace {

double framework_kib = 0;
double bare_kib = 0;
double bare_sandboxed_kib = 0;

template <class Run>
void measure(benchmark::State& state, Run run, double& kib) {
  for (auto _ : state) {
    auto result = run();
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    kib = result->value("pss_kib", 0.0);
    state.SetIterationTime(1e-3);
    state.counters["pss_MiB"] = kib / 1024;
  }
}

void BM_FrameworkIdleWindowPss(benchmark::State& state) {
  measure(state, [] { return framework_bench::run_idle_framework_window(); }, framework_kib);
}
BENCHMARK(BM_FrameworkIdleWindowPss)->UseManualTime()->Iterations(1);

void BM_BareWindowPss(benchmark::State& state) {
  measure(state, [] { return framework_bench::run_bare_webview({"idle"}); }, bare_kib);
}
BENCHMARK(BM_BareWindowPss)->UseManualTime()->Iterations(1);

void BM_BareSandboxedWindowPss(benchmark::State& state) {
  measure(state, [] { return framework_bench::run_bare_webview({"idle", "--sandbox"}); }, bare_sandboxed_kib);
}
BENCHMARK(BM_BareSandboxedWindowPss)->UseManualTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (bare_kib > 0 && bare_sandboxed_kib > 0) {
    std::printf("framework/bare PSS: %.3f, framework/bare sandboxed PSS: %.3f (goal <= 1.05)\n",
                framework_kib / bare_kib, framework_kib / bare_sandboxed_kib);
  }
  return 0;
}
