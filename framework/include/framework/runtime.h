#pragma once

#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <string>

namespace framework {

// How a blocking job ended without a value (it threw, or was dropped).
struct JoinError {
  std::string text;
};

template <class T>
class BlockingHandle;

// The asynchronous runtime: a worker pool for tasks and a separate blocking pool.
class Runtime {
 public:
  virtual ~Runtime() = default;
  // Starts a task on a worker; the handle may be dropped.
  virtual void spawn(std::function<void()> task) = 0;
  // Runs `job` on the blocking pool; wait() on the handle gives its value or a JoinError.
  template <class T>
  BlockingHandle<T> spawn_blocking(std::function<T()> job);

 protected:
  virtual void spawn_blocking_raw(std::function<void()> job) = 0;
};

}  // namespace framework
