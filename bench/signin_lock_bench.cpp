// An uncontended take and release of the device lock (goal: at most 0.2 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "shared_signin/device_lock.h"

namespace {

void BM_UncontendedDeviceLock(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "signin-lock-bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot make a scratch folder");
    return;
  }
  std::filesystem::path folder = std::filesystem::path(pattern) / "tovik-signin-bench";
  for (auto _ : state) {
    auto lock = shared_signin::acquire_device_lock(folder, shared_signin::kLockTimeout);
    if (!lock) {
      state.SkipWithError(lock.error().text.c_str());
      break;
    }
    shared_signin::release_device_lock(*lock);
  }
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
}
BENCHMARK(BM_UncontendedDeviceLock)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
