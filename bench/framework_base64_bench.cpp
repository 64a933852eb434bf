// Base64 text of 1 MiB per call through a command that decodes it, in MiB/s (goal: at least 100).
// Needs a display: bench/framework/run.sh framework_base64_bench
#include <benchmark/benchmark.h>

#include "bench_app.h"
#include "main/update_chunk_decoder.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr int kCalls = 50;
framework_bench::BenchApp* bench_app = nullptr;

// Returns true once the call has been answered, even by a rejection; false means the command is
// not this one and was left unanswered.
bool decode_command(framework::Invocation& call) {
  if (call.command() != "decode") return false;
  auto data = call.required_text_view("data");
  if (!data) {
    call.reject(data.error());
    return true;
  }
  auto bytes = decode_update_chunk(*data);
  // Replies with only the decoded size, so the bytes don't travel back and weigh on the figure.
  if (bytes) call.resolve(bytes->size());
  else call.reject("bad base64");
  return true;
}

void BM_Base64MiBPerCall(benchmark::State& state) {
  for (auto _ : state) {
    const auto result = bench_app->measure("base64", kCalls, kMiB);
    state.SetIterationTime(result.total_ms / 1e3);
    // Each call carries 1 MiB, so the call count is also the MiB sent: 50 calls in 500 ms give 50
    // / 0.5 = 100.
    state.counters["MiB_per_s"] = kCalls / (result.total_ms / 1e3);
    state.counters["median_ms_per_call"] = result.median_ms;
  }
}
BENCHMARK(BM_Base64MiBPerCall)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  framework_bench::run_bench_app(decode_command, [argc, argv](framework_bench::BenchApp& app) mutable {
    // Set before the benchmarks run, because they reach the app through this pointer.
    bench_app = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
  });
}
