/*
 * Measures building the whole application context and looking up the grants for one command. The
 * first rebuilds everything in each iteration, while the second prepares its table and caller once
 * and times only the lookup.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "context/access_rules.h"
#include "context/generated_context.h"
#include "main/panel_address.h"

namespace {

void BM_BuildWholeContext(benchmark::State& state) {
  for (auto _ : state) {
    // The asset table is made anew and the context destroyed within each iteration, so both costs
    // count.
    framework::AppContext context = context::build_generated_context(context::make_asset_table());
    benchmark::DoNotOptimize(context);
  }
}
BENCHMARK(BM_BuildWholeContext)->Unit(benchmark::kMicrosecond);

// One access decision for the panel page in window `main`; goal: at most 1 µs.
void BM_LookupGrantsRemoteMain(benchmark::State& state) {
  const framework::AccessTable table = context::build_access_table();
  auto page = base::parse_url(panel_address);
  if (!page) std::abort();
  const framework::Caller caller = *page;
  for (auto _ : state) {
    auto grants = framework::lookup_grants(table, "tovik_update_chunk", "main", "main", caller);
    benchmark::DoNotOptimize(grants);
  }
}
BENCHMARK(BM_LookupGrantsRemoteMain);

}  // namespace

BENCHMARK_MAIN();
