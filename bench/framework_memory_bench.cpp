// The summed PSS of the process tree of one idle framework window, against a bare GTK +
// WebKit window in the same run (goal: at most 1.05 times). The framework turns the engine's
// web-process sandbox on, so a bare window with the sandbox is measured too. PSS splits the
// pages a process shares by the number of processes that map them, machine-wide; so the three
// windows run side by side and every sample reads all three at once.
// Needs a display: bench/framework/run.sh framework_memory_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "bench_programs.h"
#include "process_tree_memory.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

// A window program started as a child that says "ready" on its standard output.
class IdleWindow {
 public:
  explicit IdleWindow(std::vector<std::string> argv) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> args;
    for (std::string& arg : argv) args.push_back(arg.data());
    args.push_back(nullptr);
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    output_ = fds[0];
  }
  ~IdleWindow() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }
  IdleWindow(const IdleWindow&) = delete;
  IdleWindow& operator=(const IdleWindow&) = delete;

  // Waits up to `timeout` for the "ready" line.
  bool wait_ready(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string seen;
    while (pid_ > 0 && seen.find("ready\n") == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd fd{output_, POLLIN, 0};
      if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
      char buffer[256];
      const ssize_t got = read(output_, buffer, sizeof buffer);
      if (got <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(got));
    }
    return pid_ > 0;
  }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_IdleWindowPss(benchmark::State& state) {
  for (auto _ : state) {
    IdleWindow framework({framework_bench::kIdleFrameworkWindow});
    IdleWindow bare({framework_bench::kBareWebView, "idle"});
    IdleWindow bare_sandboxed({framework_bench::kBareWebView, "idle", "--sandbox"});
    for (IdleWindow* window : {&framework, &bare, &bare_sandboxed}) {
      if (!window->wait_ready(30s)) {
        state.SkipWithError("a window did not get ready");
        return;
      }
    }
    std::vector<double> framework_kib, bare_kib, sandboxed_kib;
    for (int sample = 0; sample < 5; ++sample) {
      framework_kib.push_back(static_cast<double>(framework_bench::process_tree_pss_kib(framework.pid())));
      bare_kib.push_back(static_cast<double>(framework_bench::process_tree_pss_kib(bare.pid())));
      sandboxed_kib.push_back(static_cast<double>(framework_bench::process_tree_pss_kib(bare_sandboxed.pid())));
      std::this_thread::sleep_for(200ms);
    }
    state.SetIterationTime(1e-3);
    state.counters["framework_MiB"] = median(framework_kib) / 1024;
    state.counters["bare_MiB"] = median(bare_kib) / 1024;
    state.counters["bare_sandboxed_MiB"] = median(sandboxed_kib) / 1024;
    state.counters["ratio_to_bare"] = median(framework_kib) / median(bare_kib);
    state.counters["ratio_to_bare_sandboxed"] = median(framework_kib) / median(sandboxed_kib);
  }
}
BENCHMARK(BM_IdleWindowPss)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
