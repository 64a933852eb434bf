/*
 * Sends tasks and blocking jobs to separate pools, so that jobs that block take no worker from the
 * tasks.
 */
#include "pooled_runtime.h"

#include <algorithm>
#include <thread>

namespace framework {
namespace {
constexpr std::size_t kMaxBlockingThreads = 512;
}

// hardware_concurrency may return 0 when the count is unknown; max then gives two workers.
PooledRuntime::PooledRuntime()
    : workers_("runtime worker", std::max(2u, std::thread::hardware_concurrency())),
      blocking_("blocking pool", kMaxBlockingThreads) {}

void PooledRuntime::spawn_raw(std::function<void()> task) { workers_.post(std::move(task)); }

void PooledRuntime::spawn_blocking_raw(std::function<void()> job) { blocking_.post(std::move(job)); }

}  // namespace framework
