/*
 * Runs tasks and blocking jobs on pool threads and checks what their callers get back, then checks
 * that a pool unable to start a thread ends the process, and that invoke keys are fresh and
 * compared whole. A blocking job's handle gives its value through wait(), or a join error when the
 * job threw or was dropped before it ran. PooledRuntime serves these tests except where one must
 * destroy the pool under a queued job.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

#include "invoke_key.h"
#include "pooled_runtime.h"
#include "thread_pool.h"

namespace framework {
namespace {

using namespace std::chrono_literals;

TEST(RuntimeTest, BlockingJobGivesItsValue) {
  PooledRuntime runtime;
  EXPECT_EQ(runtime.spawn_blocking<int>([] { return 42; }).wait().value(), 42);
  EXPECT_TRUE(runtime.spawn_blocking<void>([] {}).wait().has_value());
}

TEST(RuntimeTest, BlockingJobThatThrowsIsAJoinError) {
  PooledRuntime runtime;
  auto result = runtime.spawn_blocking<int>([]() -> int { throw std::runtime_error("broken"); }).wait();
  ASSERT_FALSE(result.has_value());
  // The exception's what() text travels to the waiting caller inside the join error.
  EXPECT_EQ(result.error().text, "blocking job failed: broken");
}

// One blocking thread that the test can take away with jobs still queued.
class OneThreadRuntime final : public Runtime {
 public:
  // Tasks and blocking jobs share the one thread, so a sleeping task keeps a later job in the
  // queue.
  void spawn_raw(std::function<void()> task) override { pool->post(std::move(task)); }
  std::optional<ThreadPool> pool{std::in_place, "test", 1};

 protected:
  void spawn_blocking_raw(std::function<void()> job) override { pool->post(std::move(job)); }
};

TEST(RuntimeTest, DroppedBlockingJobIsAJoinError) {
  OneThreadRuntime runtime;
  // The sleep has to outlast the two steps after it; otherwise the job would start and give 1.
  runtime.spawn([] { std::this_thread::sleep_for(300ms); });  // holds the only thread
  auto handle = runtime.spawn_blocking<int>([] { return 1; });
  runtime.pool.reset();  // drops the queued job
  auto result = handle.wait();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().text, "blocking job was dropped");
}

TEST(RuntimeTest, BlockingJobsDoNotHoldWorkers) {
  PooledRuntime runtime;
  const int kTasks = 32;  // more than the workers: each waits on a blocking job
  std::vector<std::future<int>> results;
  for (int i = 0; i < kTasks; ++i) {
    // The task ends up in a std::function, which needs a copyable callable; a promise cannot be
    // copied, so it is shared.
    auto done = std::make_shared<std::promise<int>>();
    results.push_back(done->get_future());
    runtime.spawn([&runtime, done, i] { done->set_value(runtime.spawn_blocking<int>([i] { return i; }).wait().value()); });
  }
  for (int i = 0; i < kTasks; ++i) {
    ASSERT_EQ(results[i].wait_for(5s), std::future_status::ready);
    EXPECT_EQ(results[i].get(), i);
  }
}

TEST(RuntimeTest, ATaskThatThrowsLeavesThePoolWorking) {
  PooledRuntime runtime;
  runtime.spawn([] { throw std::runtime_error("task broke"); });
  std::promise<void> ran;
  runtime.spawn([&ran] { ran.set_value(); });
  EXPECT_EQ(ran.get_future().wait_for(5s), std::future_status::ready);
}

// Keeps the process's address space to about what it holds now, so that no thread stack fits.
void leave_no_room_for_a_thread_stack() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  // The first field of statm is the total size of the process in pages.
  statm >> pages;
  // The extra 1 MiB leaves room for small allocations but is less than a usual thread stack.
  const rlim_t bytes = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (1u << 20);
  const rlimit limit{bytes, bytes};
  setrlimit(RLIMIT_AS, &limit);
}

TEST(ThreadPoolDeathTest, AThreadThatCannotStartIsFatal) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  // The threadsafe style runs the test binary anew for the child. The limit is set inside the
  // statement, so it binds only that child.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        ThreadPool pool("test pool", 1);
        leave_no_room_for_a_thread_stack();
        pool.post([] {});
      },
      "test pool: cannot start a thread");
}

TEST(InvokeKeyTest, IsNewHexOf128Bits) {
  const std::string first = new_invoke_key();
  const std::string second = new_invoke_key();
  // 128 bits at 4 bits a digit make 32 digits.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(first, second);
  EXPECT_TRUE(invoke_key_matches(first, first));
  EXPECT_FALSE(invoke_key_matches(first, second));
  EXPECT_FALSE(invoke_key_matches(first, ""));
  // A key cut to 31 digits agrees in every digit it has, so the length must count too.
  EXPECT_FALSE(invoke_key_matches(first, first.substr(0, 31)));
}

}  // namespace
}  // namespace framework
