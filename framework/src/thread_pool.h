#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace framework {

// A pool that starts threads on demand up to `max_threads` and keeps them for later jobs.
// Destruction drops the jobs that have not started and joins the threads. A thread that
// cannot be started is fatal.
class ThreadPool {
 public:
  ThreadPool(std::string name, std::size_t max_threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void post(std::function<void()> job);

 private:
  void start_thread();  // under mutex_
  void work();

  std::string name_;
  std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace framework
