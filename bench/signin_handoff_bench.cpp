// The whole start-up hand-off (lock, store, refresh, rewrite, ticket) against a stand-in
// platform that answers at once (goal: at most 30 ms). Run it under
// tests/support/isolated.sh --keyring, which gives it a Secret Service, the platform
// host on this machine and a trusted test certificate.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

#include "main/panel_address.h"
#include "shared_signin/record_store.h"
#include "signin/start_handoff.h"

#if __has_include("child_process.h")
#include "child_process.h"

namespace {

// Keeps the hand-off's log lines out of the benchmark's report.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::dup(2)) {
    int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ::dup2(null, 2);
    ::close(null);
  }
  ~QuietStandardError() {
    ::dup2(saved_, 2);
    ::close(saved_);
  }

 private:
  int saved_;
};

void BM_StartHandoff(benchmark::State& state) {
  if (std::getenv("TOVIK_TEST_CERT") == nullptr || std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    state.SkipWithError("run under tests/support/isolated.sh --keyring");
    return;
  }
  signin_test::ChildProcess platform(
      {TOVIK_TEST_PYTHON, INSTANT_PLATFORM_SERVER, "443",
       R"({"/api/auth/refresh":"{\"token\":\"access-token\",\"refreshToken\":\"refresh-token-0123456789\"}",)"
       R"("/api/sso/ticket":"{\"ticket\":\"ticket-0123456789abcdef\"}"})"},
      {false, true, {}});
  if (platform.read_line(std::chrono::seconds(10)) != "443") {
    state.SkipWithError("the stand-in platform did not start");
    return;
  }
  auto written = shared_signin::vault_write(shared_signin::vault_ids(),
                                            R"({"v":1,"user_id":"bench","refresh_token":"refresh-token-0123456789"})");
  if (!written) {
    state.SkipWithError(written.error().c_str());
    return;
  }
  QuietStandardError quiet;
  for (auto _ : state) {
    std::string address = start_handoff(panel_address);
    if (!address.starts_with("https://app.tovik.ir/api/sso/session?")) {
      state.SkipWithError("the hand-off did not happen");
      break;
    }
    benchmark::DoNotOptimize(address);
  }
}

}  // namespace
#else
namespace {
void BM_StartHandoff(benchmark::State& state) { state.SkipWithError("built without the test support"); }
}  // namespace
#endif

BENCHMARK(BM_StartHandoff)->Unit(benchmark::kMillisecond)->Iterations(50);

BENCHMARK_MAIN();
