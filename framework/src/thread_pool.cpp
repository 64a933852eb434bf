/*
 * Runs posted jobs in queue order, on threads started only when a post finds more jobs queued than
 * threads idle. One mutex guards the queue, the idle count and the stop flag; it is released while
 * a job runs, so a job may post others.
 */
#include "thread_pool.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <system_error>

namespace framework {

ThreadPool::ThreadPool(std::string name, std::size_t max_threads)
    : name_(std::move(name)), max_threads_(max_threads == 0 ? 1 : max_threads) {}

ThreadPool::~ThreadPool() {
  // Outlives the lock, so the destructors of the dropped jobs' captures run without mutex_ held.
  std::deque<std::function<void()>> dropped;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(jobs_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void ThreadPool::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    // A thread that was notified but has not woken still counts as idle, hence the comparison with
    // the queue length: one idle thread and two queued jobs (1 < 2) start another thread.
    if (idle_ < jobs_.size() && threads_.size() < max_threads_) start_thread();
  }
  wake_.notify_one();
}

void ThreadPool::start_thread() {
  try {
    threads_.emplace_back([this] { work(); });
  } catch (const std::system_error& error) {
    // Fatal like any thread that cannot be started; no exception leaves the pool.
    std::fprintf(stderr, "%s: cannot start a thread: %s\n", name_.c_str(), error.what());
    std::abort();
  }
}

void ThreadPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idle_;
    if (stopping_) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    try {
      job();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s: a job failed: %s\n", name_.c_str(), error.what());
    } catch (...) {
      std::fprintf(stderr, "%s: a job failed\n", name_.c_str());
    }
    job = nullptr;  // its captures end here, before the next wait
    lock.lock();
  }
}

}  // namespace framework
