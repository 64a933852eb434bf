/*
 * Times URL pattern and glob matching, with one benchmark named for a match and one for a refusal
 * of each kind. Patterns and URLs are built before the timed loop, so the figures cover matches()
 * alone, and DoNotOptimize keeps the compiler from discarding its unused result.
 */
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <string>
#include <utility>

#include "base/glob.h"
#include "base/url.h"
#include "base/url_pattern.h"

namespace {

// Unwraps a setup result or prints its error and aborts, so a bad pattern or address can't yield a
// meaningless figure.
template <typename T>
T must(std::expected<T, std::string> value) {
  if (!value) {
    std::fprintf(stderr, "%s\n", value.error().c_str());
    std::abort();
  }
  return std::move(*value);
}

// Goal: at most 0.2 µs per match.
void UrlPatternMatchesSubdomain(benchmark::State& state) {
  const auto pattern = must(base::UrlPattern::compile("https://*.tovik.ir"));
  const auto url = must(base::parse_url("https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2"));
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches(url));
}
BENCHMARK(UrlPatternMatchesSubdomain);

void UrlPatternRefusesOtherPort(benchmark::State& state) {
  const auto pattern = must(base::UrlPattern::compile("https://app.tovik.ir"));
  // Differs from the pattern in its port: 8443 here, while the pattern names none and https
  // defaults to 443.
  const auto url = must(base::parse_url("https://app.tovik.ir:8443/app/sanevo"));
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches(url));
}
BENCHMARK(UrlPatternRefusesOtherPort);

// Goal: at most 0.1 µs per match.
void GlobMatchesPrefixLabel(benchmark::State& state) {
  const auto pattern = must(base::GlobPattern::compile("tovik-battle-*"));
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches("tovik-battle-0042"));
}
BENCHMARK(GlobMatchesPrefixLabel);

void GlobRefusesOtherLabel(benchmark::State& state) {
  // Pattern and label already differ in their first byte, p against t.
  const auto pattern = must(base::GlobPattern::compile("private-*"));
  for (auto _ : state) benchmark::DoNotOptimize(pattern.matches("tovik-game"));
}
BENCHMARK(GlobRefusesOtherLabel);

}  // namespace

BENCHMARK_MAIN();
