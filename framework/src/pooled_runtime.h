#pragma once

#include "framework/runtime.h"
#include "thread_pool.h"

namespace framework {

// Tasks on a fixed-size worker pool; blocking jobs on a pool of their own that grows as needed.
class PooledRuntime final : public Runtime {
 public:
  PooledRuntime();

 protected:
  void spawn_raw(std::function<void()> task) override;
  void spawn_blocking_raw(std::function<void()> job) override;

 private:
  ThreadPool workers_;
  ThreadPool blocking_;
};

}  // namespace framework
