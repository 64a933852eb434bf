// The rules of the sign-in page commands that need neither a credential store nor a
// platform: blank texts are refused before the lock, with their one log line, and a call
// handed to the blocking pool always gets an answer.
#include <gtest/gtest.h>

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/runtime.h"
#include "signin/blocking_settle.h"
#include "signin/signin_tasks.h"

namespace {

// A sign-in folder path that nothing has created.
std::filesystem::path unused_folder() {
  return std::filesystem::temp_directory_path() /
         ("signin-commands-test-" + std::to_string(::getpid()) + "-" +
          testing::UnitTest::GetInstance()->current_test_info()->name());
}

TEST(SigninTasks, BlankTextsAreRefusedWithOneLineAndNoLock) {
  using Task = std::function<std::expected<void, std::string>(const std::filesystem::path&, const std::string&)>;
  struct Case {
    const char* name;
    Task task;
    std::string text;
    std::string word;
  };
  const Case cases[] = {
      {"mint", mint_task, "", "bad-token"},
      {"mint", mint_task, "   ", "bad-token"},
      {"mint", mint_task, "\t\n\xC2\xA0\xE3\x80\x80\xE2\x80\xA8", "bad-token"},
      {"adopt", adopt_task, "", "bad-ticket"},
      {"adopt", adopt_task, " \xE2\x80\x82 ", "bad-ticket"},
  };
  const std::filesystem::path folder = unused_folder();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    testing::internal::CaptureStderr();
    const auto outcome = c.task(folder, c.text);
    const std::string logged = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(outcome.has_value());
    EXPECT_EQ(outcome.error(), c.word);
    EXPECT_EQ(logged, "[tovik-signin] " + std::string(c.name) + ": " + c.word + "\n");
    // Taking the device lock creates the folder.
    EXPECT_FALSE(std::filesystem::exists(folder));
  }
}

// A runtime whose blocking jobs wait until the test runs or drops them.
class HeldRuntime : public framework::Runtime {
 public:
  void run_all() {
    auto jobs = std::move(jobs_);
    for (auto& job : jobs) job();
  }
  void drop_all() { jobs_.clear(); }

 protected:
  void spawn_raw(std::function<void()> task) override { task(); }
  void spawn_blocking_raw(std::function<void()> job) override { jobs_.push_back(std::move(job)); }

 private:
  std::vector<std::function<void()>> jobs_;
};

// Records how it was settled, like a page call.
struct RecordedCall {
  std::optional<framework::CommandResult>* answer;
  bool settled() const { return answer->has_value(); }
  void settle(framework::CommandResult result) {
    if (!settled()) *answer = std::move(result);
  }
  void reject(std::string error) { settle(std::unexpected(std::move(error))); }
};

TEST(SettleOnBlockingPool, TheJobAnswersOrTheCallGetsWorker) {
  struct Case {
    const char* name;
    std::function<void(RecordedCall&)> job;
    bool run;
    framework::CommandResult expected;
  };
  const Case cases[] = {
      {"value", [](RecordedCall& call) { call.settle(true); }, true, framework::Json(true)},
      {"status word", [](RecordedCall& call) { call.reject("busy"); }, true, std::unexpected("busy")},
      {"job throws", [](RecordedCall&) { throw std::runtime_error("boom"); }, true, std::unexpected("worker")},
      {"job ends unsettled", [](RecordedCall&) {}, true, std::unexpected("worker")},
      {"job dropped", [](RecordedCall& call) { call.settle(true); }, false, std::unexpected("worker")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeldRuntime runtime;
    std::optional<framework::CommandResult> answer;
    settle_on_blocking_pool(runtime, RecordedCall{&answer}, c.job);
    EXPECT_FALSE(answer.has_value()) << "answered before the job ran";
    if (c.run) {
      runtime.run_all();
    } else {
      runtime.drop_all();
    }
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, c.expected);
  }
}

}  // namespace
