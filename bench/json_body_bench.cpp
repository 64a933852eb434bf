// Reading call bodies: the strict reader against the JSON reader, in MiB/s of body text.
// The wide-object cases show how the time grows with the member count (the fitted complexity).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/json.h"
#include "json_body.h"

namespace {

constexpr double kMiB = 1024.0 * 1024.0;

bool read_strictly(const std::string& text) { return framework::parse_json_body(text).has_value(); }

bool read_with_json_reader(const std::string& text) {
  return !framework::Json::parse(text, nullptr, false).is_discarded();
}

// A bulk-data call: 1 MiB of base64 text in one member.
std::string base64_body() {
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string data(1024 * 1024, 'A');
  unsigned state = 12345;
  for (char& c : data) {
    state = state * 1103515245 + 12345;
    c = kAlphabet[(state >> 16) & 63];
  }
  return R"({"data":")" + data + R"("})";
}

std::string wide_object_body(std::size_t members) {
  std::string text = "{";
  for (std::size_t i = 0; i < members; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text.back() = '}';
  return text;
}

// The shape of an everyday call: an event with a small payload.
const std::string kSmallBody =
    R"({"event":"claims://updated","target":{"kind":"WebviewWindow","label":"main"},)"
    R"("payload":{"claimId":"C-2026-001843","status":"approved","amount":1250000,"ratio":0.85,)"
    R"("insured":"\u0645\u0631\u06cc\u0645 \u0631\u0636\u0627\u06cc\u06cc","tags":["car","urgent"],"reviewed":true,"note":null}})";

void read_body(benchmark::State& state, bool (*read)(const std::string&), const std::string& text) {
  for (auto _ : state) {
    if (!read(text)) {
      std::fputs("a benchmark body was refused\n", stderr);
      std::abort();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["MiB_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * text.size()) / kMiB, benchmark::Counter::kIsRate);
}

void BM_Base64MiB(benchmark::State& state, bool (*read)(const std::string&)) {
  static const std::string body = base64_body();
  read_body(state, read, body);
}
BENCHMARK_CAPTURE(BM_Base64MiB, strict, read_strictly)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Base64MiB, json_reader, read_with_json_reader)->Unit(benchmark::kMillisecond);

void BM_SmallCall(benchmark::State& state, bool (*read)(const std::string&)) { read_body(state, read, kSmallBody); }
BENCHMARK_CAPTURE(BM_SmallCall, strict, read_strictly);
BENCHMARK_CAPTURE(BM_SmallCall, json_reader, read_with_json_reader);

void BM_WideObject(benchmark::State& state, bool (*read)(const std::string&)) {
  const std::string body = wide_object_body(static_cast<std::size_t>(state.range(0)));
  read_body(state, read, body);
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_WideObject, strict, read_strictly)
    ->RangeMultiplier(2)
    ->Range(1 << 12, 1 << 18)
    ->Arg(150'000)
    ->Arg(200'000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
// Quadratic: kept to sizes that finish in seconds, and 150,000 members once.
BENCHMARK_CAPTURE(BM_WideObject, json_reader, read_with_json_reader)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 1 << 14)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WideObject, json_reader_150000, read_with_json_reader)
    ->Arg(150'000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
