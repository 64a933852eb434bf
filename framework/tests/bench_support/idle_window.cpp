// One idle framework window (the benchmarks' application): says "ready" on standard output
// two seconds after its page is ready, and stays until it is ended.
#include <chrono>
#include <cstdio>
#include <thread>

#include "bench_app.h"

int main() {
  framework_bench::run_bench_app([](framework::Invocation&) { return false; }, [](framework_bench::BenchApp&) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("ready\n");
    std::fflush(stdout);
    while (true) std::this_thread::sleep_for(std::chrono::hours(1));
    return 0;
  });
}
