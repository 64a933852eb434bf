// Parsing the panel address must stay well under half a microsecond.
#include <benchmark/benchmark.h>

#include "base/url.h"

namespace {

void BM_ParsePanelAddress(benchmark::State& state) {
  for (auto _ : state) {
    auto url = base::parse_url("https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2");
    benchmark::DoNotOptimize(url);
  }
}
BENCHMARK(BM_ParsePanelAddress);

void BM_ParseInternationalDomain(benchmark::State& state) {
  for (auto _ : state) {
    auto url = base::parse_url("https://\xD8\xA7\xDB\x8C\xD8\xB1\xD8\xA7\xD9\x86.ir/app/sanevo");
    benchmark::DoNotOptimize(url);
  }
}
BENCHMARK(BM_ParseInternationalDomain);

}  // namespace

BENCHMARK_MAIN();
