// A page's call of an inline no-op command through the framework, against a raw engine
// message round trip from an isolated world, where the framework's relays post, in the same
// run (goal: at most 1.5 times that, and at most 0.2 ms).
// Needs a display: bench/framework/run.sh framework_roundtrip_bench
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_app.h"

namespace {

constexpr int kCalls = 10000;
framework_bench::BenchApp* bench_app = nullptr;
double framework_median_ms = 0;
double raw_median_ms = 0;

void report(benchmark::State& state, double median_ms, double mean_ms) {
  state.SetIterationTime(median_ms / 1e3);
  state.counters["median_ms"] = median_ms;
  state.counters["mean_ms"] = mean_ms;
  state.counters["calls"] = kCalls;
}

void BM_FrameworkNoopRoundTrip(benchmark::State& state) {
  for (auto _ : state) {
    const auto result = bench_app->measure("noop", kCalls);
    framework_median_ms = result.median_ms;
    report(state, result.median_ms, result.mean_ms);
  }
}
BENCHMARK(BM_FrameworkNoopRoundTrip)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void bare(benchmark::State& state, const char* mode, double* median_ms) {
  for (auto _ : state) {
    auto result = framework_bench::run_bare_webview({mode, std::to_string(kCalls)});
    if (!result) {
      state.SkipWithError(result.error().c_str());
      return;
    }
    if (median_ms != nullptr) *median_ms = result->value("median_ms", 0.0);
    report(state, result->value("median_ms", 0.0), result->value("mean_ms", 0.0));
  }
}

void BM_RawWebKitMessageRoundTrip(benchmark::State& state) { bare(state, "echo", nullptr); }
BENCHMARK(BM_RawWebKitMessageRoundTrip)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

void BM_RawWebKitIsolatedWorldMessageRoundTrip(benchmark::State& state) {
  bare(state, "echo-isolated", &raw_median_ms);
}
BENCHMARK(BM_RawWebKitIsolatedWorldMessageRoundTrip)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

// What a request on a custom scheme costs by itself: the floor under the framework's channel.
void BM_RawCustomSchemeFetchRoundTrip(benchmark::State& state) { bare(state, "fetch", nullptr); }
BENCHMARK(BM_RawCustomSchemeFetchRoundTrip)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  framework_bench::run_bench_app([](framework::Invocation&) { return false; },
                                 [argc, argv](framework_bench::BenchApp& app) mutable {
                                   bench_app = &app;
                                   benchmark::Initialize(&argc, argv);
                                   benchmark::RunSpecifiedBenchmarks();
                                   if (raw_median_ms > 0) {
                                     std::printf("framework/raw isolated-world median ratio: %.2f (goal <= 1.5; framework median "
                                                 "%.3f ms, goal <= 0.2 ms)\n",
                                                 framework_median_ms / raw_median_ms, framework_median_ms);
                                   }
                                   return 0;
                                 });
}
