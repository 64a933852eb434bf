// Decoding one update chunk of 1 MiB of base64 text, in MiB of text per second.
// The whole command decodes on the user-interface thread, so this bounds what a chunk costs.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "main/update_chunk_decoder.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// LINE symbols then a CR LF, as mail-style encoders write; 0 for one unbroken line.
std::string base64_text(std::size_t size, std::size_t line) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> symbol(0, 63);
  std::string text;
  text.reserve(size);
  while (text.size() < size) {
    if (line != 0 && text.size() % (line + 2) == line) {
      text.append("\r\n");
    } else {
      text.push_back(kAlphabet[symbol(random)]);
    }
  }
  text.resize(size);
  return text;
}

void BM_DecodeMiBChunk(benchmark::State& state) {
  const std::string text = base64_text(kMiB, static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto bytes = decode_update_chunk(text);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MiB_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeMiBChunk)->ArgName("line")->Arg(0)->Arg(76)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
