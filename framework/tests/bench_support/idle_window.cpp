// One idle framework window (the benchmarks' application): prints the PSS of its process
// tree as JSON two seconds after its page is ready, then exits.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "bench_app.h"
#include "process_tree_memory.h"

int main() {
  framework_bench::run_bench_app([](framework::Invocation&) { return false; }, [](framework_bench::BenchApp&) {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    std::printf("{\"pss_kib\": %llu}\n",
                static_cast<unsigned long long>(framework_bench::process_tree_pss_kib(getpid())));
    std::fflush(stdout);
    return 0;
  });
}
