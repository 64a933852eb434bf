/*
 * Runs real child processes, mostly through /bin/sh, and checks the two ways to start them:
 * run_and_wait, which returns the captured output and exit status, and spawn_detached, which
 * returns while the child may still be running. Both report a failure to start as error text.
 * Tests that need files or a changed PATH use the ScratchPath fixture, and several read /proc, so
 * they need Linux.
 */
#include "base/process.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace base {
namespace {

namespace fs = std::filesystem;

// The modes stand for standard input, output and error, in this order.
constexpr ProcessOptions kCaptureBoth{StreamMode::kNull, StreamMode::kCapture, StreamMode::kCapture};

std::expected<ProcessOutput, std::string> run_shell(const std::string& script,
                                                    const ProcessOptions& options = kCaptureBoth) {
  return run_and_wait("/bin/sh", {"-c", script}, options);
}

// A scratch folder placed first on PATH for the test's lifetime.
class ScratchPath : public testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/base-process-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    const char* path = std::getenv("PATH");
    // The value is copied before setenv, which may invalidate the pointer that getenv returned.
    old_path_ = path ? path : "";
    ::setenv("PATH", (folder_.string() + ":" + old_path_).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", old_path_.c_str(), 1);
    fs::remove_all(folder_);
  }

  fs::path write_script(const std::string& name, const std::string& body, fs::perms perms) {
    const fs::path file = folder_ / name;
    // The temporary stream closes the file at the end of this statement, so the text is written
    // out before the script is run.
    std::ofstream(file) << "#!/bin/sh\n" << body;
    // The permissions replace the whole mode: owner_all gives 0700, and owner read plus write
    // gives 0600.
    fs::permissions(file, perms);
    return file;
  }

  fs::path folder_;
  std::string old_path_;
};

TEST(RunAndWait, CapturesBothStreamsAndTheExitCode) {
  const auto output = run_shell("printf out; printf err >&2; exit 3");
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->stdout_bytes, "out");
  EXPECT_EQ(output->stderr_bytes, "err");
  EXPECT_EQ(output->exit_status, 3);
}

TEST(RunAndWait, PassesArgumentsUnchanged) {
  // After the script, sh takes the next argument as $0, so "sh" fills that place and "$@" begins
  // at "-r". The brackets make the empty argument visible.
  const auto output = run_and_wait("/bin/sh", {"-c", "printf '[%s]' \"$@\"", "sh", "-r", "", "a b", "--", "-x"},
                                   kCaptureBoth);
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->stdout_bytes, "[-r][][a b][--][-x]");
}

TEST(RunAndWait, ReportsADeathBySignalAs128PlusTheSignal) {
  // $$ is the shell's own process id, so the child that is waited for is the one that dies.
  const auto output = run_shell("kill -9 $$");
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->exit_status, 128 + 9);
}

TEST(RunAndWait, ChildFillingBothPipesDoesNotDeadlock) {
  // 1 MiB on each stream, far beyond a pipe's buffer, written interleaved.
  const auto output =
      run_shell("i=0; while [ $i -lt 16 ]; do head -c 65536 /dev/zero; head -c 65536 /dev/zero >&2; i=$((i+1)); done");
  ASSERT_TRUE(output.has_value()) << output.error();
  // 16 rounds of 65536 bytes make 1 << 20. A parent that read one stream to its end before the
  // other would hang: the child would block on the full second pipe and never close the first.
  EXPECT_EQ(output->stdout_bytes.size(), 1u << 20);
  EXPECT_EQ(output->stderr_bytes.size(), 1u << 20);
}

TEST(RunAndWait, NullStreamsDiscardAndStandardInputReadsNothing) {
  // cat returns only at the end of its input, so the script can finish only if the null stream
  // reports that end.
  const auto output =
      run_shell("cat; echo gone; echo gone >&2", {StreamMode::kNull, StreamMode::kNull, StreamMode::kNull});
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->exit_status, 0);
  EXPECT_EQ(output->stdout_bytes, "");
  EXPECT_EQ(output->stderr_bytes, "");
  const auto stdin_state = run_shell("if read line; then echo data; else echo eof; fi");
  ASSERT_TRUE(stdin_state.has_value());
  EXPECT_EQ(stdin_state->stdout_bytes, "eof\n");
}

TEST(RunAndWait, InheritsStandardInputWhenAsked) {
  // The child's standard input is this process's; compare the files they name.
  const auto output = run_shell("readlink /proc/self/fd/0", {StreamMode::kInherit, StreamMode::kCapture, StreamMode::kNull});
  ASSERT_TRUE(output.has_value()) << output.error();
  std::error_code error;
  // The link names a terminal, a pipe or a file alike, so the comparison works whichever of these
  // the test run was given.
  const fs::path own = fs::read_symlink("/proc/self/fd/0", error);
  ASSERT_FALSE(error);
  EXPECT_EQ(output->stdout_bytes, own.string() + "\n");
}

TEST(RunAndWait, LeaksNoDescriptorOfTheParent) {
  const int leaky = ::open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  // A number below 3 would be a standard stream, which the child has anyway, and the listing would
  // prove nothing.
  ASSERT_GE(leaky, 3);
  const auto output = run_shell("ls /proc/self/fd");
  ::close(leaky);
  ASSERT_TRUE(output.has_value()) << output.error();
  // 0 to 2, plus the descriptor ls opens to list the folder.
  EXPECT_EQ(output->stdout_bytes, "0\n1\n2\n3\n");
}

TEST(RunAndWait, ChildStartsWithNoBlockedSignalsAndDefaultSigpipe) {
  // A blocked mask and an ignored signal both pass through fork and exec. The parent sets up one
  // of each, so the child starts without them only if they are reset on the way.
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigset_t previous;
  ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);
  const auto old_handler = std::signal(SIGPIPE, SIG_IGN);
  const auto output = run_shell("grep -E '^Sig(Blk|Ign)' /proc/self/status");
  // Both settings are restored before the output is asserted, so a failure here does not carry
  // them into later tests.
  std::signal(SIGPIPE, old_handler);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ASSERT_TRUE(output.has_value()) << output.error();
  std::istringstream lines(output->stdout_bytes);
  std::string name, blocked_mask, ignored_mask;
  // The status file lists SigBlk before SigIgn; name only swallows the labels.
  lines >> name >> blocked_mask >> name >> ignored_mask;
  EXPECT_EQ(blocked_mask, "0000000000000000");
  // Signal n is bit n - 1 of the mask: SIGPIPE is 13, so the bit is 0x1000. Other ignored signals
  // may be inherited and are not judged.
  EXPECT_EQ(std::stoull(ignored_mask, nullptr, 16) & (1ull << (SIGPIPE - 1)), 0u) << ignored_mask;
}

TEST(RunAndWait, RefusesToCaptureStandardInput) {
  const auto output = run_shell("true", {StreamMode::kCapture, StreamMode::kNull, StreamMode::kNull});
  ASSERT_FALSE(output.has_value());
  EXPECT_EQ(output.error(), "standard input cannot be captured");
}

TEST_F(ScratchPath, FindsProgramsOnPath) {
  // The name holds no slash, so it is looked up on PATH, where the scratch folder comes first.
  write_script("tovik-fake-tool", "printf 'fake %s' \"$1\"\n", fs::perms::owner_all);
  const auto output = run_and_wait("tovik-fake-tool", {"-C"}, kCaptureBoth);
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->stdout_bytes, "fake -C");
}

TEST_F(ScratchPath, StartFailuresGiveTheSystemErrorText) {
  // Even root needs at least one execute bit to run a file, so the refusal does not depend on who
  // runs the test.
  write_script("tovik-not-executable", "exit 0\n", fs::perms::owner_read | fs::perms::owner_write);
  struct Case {
    std::string program;
    std::string error;
  };
  // Bare names go through the PATH search, which must still report the permission refusal from the
  // first folder after later folders turn out not to have the file. Full paths skip the search.
  const Case cases[] = {
      {"tovik-no-such-program", "No such file or directory (os error 2)"},
      {(folder_ / "missing").string(), "No such file or directory (os error 2)"},
      {"tovik-not-executable", "Permission denied (os error 13)"},
      {(folder_ / "tovik-not-executable").string(), "Permission denied (os error 13)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const auto waited = run_and_wait(c.program, {}, kCaptureBoth);
    ASSERT_FALSE(waited.has_value());
    EXPECT_EQ(waited.error(), c.error);
    // The detached start must give the same text, so a failed exec has to be known before the call
    // returns.
    const auto detached = spawn_detached(c.program, {}, {});
    ASSERT_FALSE(detached.has_value());
    EXPECT_EQ(detached.error(), c.error);
  }
}

// Reads the state letter of a process from /proc, or nothing once it is gone.
std::string process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The program name stands in parentheses and may itself hold spaces or parentheses, so the last
  // ")" is the landmark: in "42 (sh) S 1" it is at 6 and the state at 8.
  const auto close = line.rfind(')');
  // For a process that is gone the file does not open, line stays empty and rfind gives npos.
  return close == std::string::npos || close + 2 >= line.size() ? "" : line.substr(close + 2, 1);
}

TEST_F(ScratchPath, DetachedChildRunsOnItsOwnAndLeavesNoZombie) {
  const fs::path pid_file = folder_ / "pid";
  const fs::path done_file = folder_ / "done";
  // The pid is written under a temporary name and then renamed, so the pid file never appears half
  // written. The done file comes last, so once it exists the pid can be read.
  const auto started = spawn_detached(
      "/bin/sh", {"-c", "echo $$ > " + pid_file.string() + ".tmp; mv " + pid_file.string() + ".tmp " + pid_file.string() +
                            "; sleep 0.2; : > " + done_file.string()},
      {StreamMode::kInherit, StreamMode::kNull, StreamMode::kNull});
  ASSERT_TRUE(started.has_value()) << started.error();

  // Both waiting loops share this deadline, so neither can hang the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(done_file) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(fs::exists(done_file));
  pid_t pid = 0;
  std::ifstream(pid_file) >> pid;
  ASSERT_GT(pid, 0);
  // Once the child has exited, its reaper collects it: no "Z" entry stays behind.
  std::string state = process_state(pid);
  // A short "Z" between exit and collection is normal, so the test polls until the entry is gone.
  while (!state.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = process_state(pid);
  }
  EXPECT_EQ(state, "");
}

TEST(SpawnDetached, ReturnsAtOnceWithoutWaiting) {
  // The child sleeps two seconds, so a call that waited for it could not stay under the one-second
  // limit.
  const auto begin = std::chrono::steady_clock::now();
  const auto started = spawn_detached("/bin/sh", {"-c", "sleep 2"}, {StreamMode::kNull, StreamMode::kNull, StreamMode::kNull});
  ASSERT_TRUE(started.has_value()) << started.error();
  EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1));
}

TEST(SpawnDetached, DoesNotTakeTheExitOfOtherChildren) {
  // A detached child and a waited one side by side: the waited one's status still arrives.
  ASSERT_TRUE(spawn_detached("/bin/sh", {"-c", "exit 0"}, {}).has_value());
  // The sleep gives the detached child time to exit first. A reaper that collected just any child
  // could then take this one's status, and the 7 would be lost.
  const auto output = run_shell("sleep 0.1; exit 7");
  ASSERT_TRUE(output.has_value()) << output.error();
  EXPECT_EQ(output->exit_status, 7);
}

TEST(SpawnDetached, RefusesCapturedOutput) {
  // Each row captures a single stream, so a check that overlooked one of the three would show up.
  for (const ProcessOptions& options : {ProcessOptions{StreamMode::kNull, StreamMode::kCapture, StreamMode::kNull},
                                        ProcessOptions{StreamMode::kNull, StreamMode::kNull, StreamMode::kCapture},
                                        ProcessOptions{StreamMode::kCapture, StreamMode::kNull, StreamMode::kNull}}) {
    EXPECT_FALSE(spawn_detached("/bin/sh", {"-c", "true"}, options).has_value());
  }
}

}  // namespace
}  // namespace base
