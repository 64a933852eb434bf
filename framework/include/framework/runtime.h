#pragma once

#include <exception>
#include <expected>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace framework {

// How a blocking job ended without a value (it threw, or was dropped).
struct JoinError {
  std::string text;
};

// The waiter's side of one blocking job. Movable; wait() may be called once.
template <class T>
class BlockingHandle {
 public:
  explicit BlockingHandle(std::future<T> future) : future_(std::move(future)) {}

  // Blocks until the job ends; its value, or how it ended without one.
  std::expected<T, JoinError> wait() {
    if (!future_.valid()) return std::unexpected(JoinError{"blocking job already awaited"});
    try {
      if constexpr (std::is_void_v<T>) {
        future_.get();
        return {};
      } else {
        return future_.get();
      }
    } catch (const std::future_error&) {
      return std::unexpected(JoinError{"blocking job was dropped"});
    } catch (const std::exception& error) {
      return std::unexpected(JoinError{std::string("blocking job failed: ") + error.what()});
    } catch (...) {
      return std::unexpected(JoinError{"blocking job failed"});
    }
  }

 private:
  std::future<T> future_;
};

// The asynchronous runtime: a worker pool for tasks and a separate blocking pool,
// so that a blocking job never holds a worker. Any thread.
class Runtime {
 public:
  virtual ~Runtime() = default;
  // Starts a task on a worker; nobody needs to wait for it. The task may own move-only
  // values (an Invocation). A task that throws is logged and ends; the pool goes on.
  template <class F>
  void spawn(F&& task) {
    spawn_raw(as_copyable(std::forward<F>(task)));
  }
  // Runs `job` on the blocking pool; wait() on the handle gives its value or a JoinError.
  template <class T, class F>
  BlockingHandle<T> spawn_blocking(F&& job);

 protected:
  virtual void spawn_raw(std::function<void()> task) = 0;
  virtual void spawn_blocking_raw(std::function<void()> job) = 0;

 private:
  // std::function needs a copyable target; a shared holder gives one.
  template <class F>
  static std::function<void()> as_copyable(F&& work) {
    if constexpr (std::is_copy_constructible_v<std::decay_t<F>>) {
      return std::function<void()>(std::forward<F>(work));
    } else {
      auto holder = std::make_shared<std::decay_t<F>>(std::forward<F>(work));
      return [holder] { (*holder)(); };
    }
  }
};

template <class T, class F>
BlockingHandle<T> Runtime::spawn_blocking(F&& job) {
  // A job destroyed without running breaks the promise, which wait() reports.
  auto promise = std::make_shared<std::promise<T>>();
  BlockingHandle<T> handle(promise->get_future());
  spawn_blocking_raw(as_copyable([promise, job = std::forward<F>(job)]() mutable {
    try {
      if constexpr (std::is_void_v<T>) {
        job();
        promise->set_value();
      } else {
        promise->set_value(job());
      }
    } catch (...) {
      promise->set_exception(std::current_exception());
    }
  }));
  return handle;
}

}  // namespace framework
