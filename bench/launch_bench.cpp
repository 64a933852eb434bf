// Launch to the panel page's load event, and the summed proportional set size of the
// process tree at that moment: the shell as built against a bare GTK + web-view window
// loading the same page. Run through bench/launch/run_launch_bench.sh, which provides the
// private namespace, the display, the stand-in platform's files and these variables:
// TOVIK_BENCH_SHELL, TOVIK_BENCH_BARE_WINDOW, TOVIK_BENCH_PLATFORM_SERVER, TOVIK_BENCH_PAGES.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main/panel_address.h"

extern char** environ;

namespace {

constexpr const char* kLoadedPath = "/__result/loaded";

const char* env_or_null(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

// Starts argv[0] (searched on PATH) in a session of its own with `environment`.
std::optional<pid_t> spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                           posix_spawn_file_actions_t* actions) {
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], actions, &attributes, args.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  if (rc != 0) return std::nullopt;
  return pid;
}

std::vector<std::string> current_environment(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> out;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text(*entry);
    if (!overrides.contains(text.substr(0, text.find('=')))) out.push_back(text);
  }
  for (const auto& [name, value] : overrides) out.push_back(name + "=" + value);
  return out;
}

// The stand-in platform as a child process, driven by its line-by-line JSON control channel.
class Platform {
 public:
  Platform(const char* server_script, const char* pages) {
    int to_child[2], from_child[2];
    if (pipe2(to_child, O_CLOEXEC) != 0 || pipe2(from_child, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
    pid_ = spawn({"python3", server_script, "--control", "--port", "443", "--pages", pages},
                 current_environment({}), &actions);
    posix_spawn_file_actions_destroy(&actions);
    close(to_child[0]);
    close(from_child[1]);
    commands_ = fdopen(to_child[1], "w");
    replies_ = fdopen(from_child[0], "r");
    ready_ = pid_ && read_reply().value("ok", false);
  }
  ~Platform() {
    // Only a server that answered can be asked to stop: writing to one that is gone would
    // end the benchmark by SIGPIPE before it reports why.
    if (ready_) {
      call({{"op", "stop"}});
    } else if (pid_) {
      kill(*pid_, SIGKILL);
    }
    if (commands_ != nullptr) fclose(commands_);
    if (replies_ != nullptr) fclose(replies_);
    if (pid_) waitpid(*pid_, nullptr, 0);
  }
  bool ready() const { return ready_; }

  // Waits until the load event was reported `count` times in all; false on time-out.
  bool wait_loaded(int count) {
    return call({{"op", "wait_request"}, {"path", kLoadedPath}, {"timeout", 30.0}, {"count", count}})
        .value("ok", false);
  }

 private:
  nlohmann::json call(const nlohmann::json& command) {
    const std::string line = command.dump() + "\n";
    fputs(line.c_str(), commands_);
    fflush(commands_);
    return read_reply();
  }
  nlohmann::json read_reply() {
    char* line = nullptr;
    size_t size = 0;
    const bool got = getline(&line, &size, replies_) > 0;
    nlohmann::json reply = got ? nlohmann::json::parse(line, nullptr, false) : nlohmann::json::object();
    free(line);
    return reply.is_object() ? reply : nlohmann::json::object();
  }

  std::optional<pid_t> pid_;
  FILE* commands_ = nullptr;
  FILE* replies_ = nullptr;
  bool ready_ = false;
};

// The process and all its descendants, from the parent links in /proc.
std::vector<pid_t> process_tree(pid_t root) {
  std::map<pid_t, pid_t> parent_of;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const auto close_paren = text.rfind(')');
    if (close_paren == std::string::npos) continue;
    std::istringstream rest(text.substr(close_paren + 2));
    char state = 0;
    pid_t parent = 0;
    rest >> state >> parent;
    parent_of[std::stoi(name)] = parent;
  }
  std::vector<pid_t> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (const auto& [pid, parent] : parent_of) {
      if (parent == tree[i]) tree.push_back(pid);
    }
  }
  return tree;
}

long pss_kib(pid_t pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string key;
  long value = 0;
  while (rollup >> key) {
    if (key == "Pss:") {
      rollup >> value;
      return value;
    }
    rollup.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  }
  return 0;
}

enum class Target { kShell, kBareWindow };

void BM_LaunchToLoad(benchmark::State& state, Target target) {
  const char* program = env_or_null(target == Target::kShell ? "TOVIK_BENCH_SHELL" : "TOVIK_BENCH_BARE_WINDOW");
  const char* server = env_or_null("TOVIK_BENCH_PLATFORM_SERVER");
  const char* pages = env_or_null("TOVIK_BENCH_PAGES");
  if (program == nullptr || server == nullptr || pages == nullptr) {
    state.SkipWithError("run through bench/launch/run_launch_bench.sh");
    return;
  }
  Platform platform(server, pages);
  if (!platform.ready()) {
    state.SkipWithError("the stand-in platform did not start");
    return;
  }
  // The shell sets both web-engine variables itself; the baseline gets them the same way.
  const auto environment = current_environment({{"TOVIK_SHARED_SIGNIN", "0"},
                                                {"WEBKIT_DISABLE_DMABUF_RENDERER", "1"},
                                                {"WEBKIT_DISABLE_COMPOSITING_MODE", "1"}});
  std::vector<std::string> argv{program};
  if (target == Target::kBareWindow) argv.emplace_back(panel_address);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);

  int loads = 0;
  double total_pss = 0;
  for (auto _ : state) {
    const auto started = std::chrono::steady_clock::now();
    const auto pid = spawn(argv, environment, &quiet);
    if (!pid) {
      state.SkipWithError("the program did not start");
      break;
    }
    const bool loaded = platform.wait_loaded(++loads);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    long pss = 0;
    for (const pid_t member : process_tree(*pid)) pss += pss_kib(member);
    kill(-*pid, SIGKILL);
    waitpid(*pid, nullptr, 0);
    if (!loaded) {
      state.SkipWithError("the page's load event was not reported within 30 s");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    total_pss += static_cast<double>(pss);
  }
  posix_spawn_file_actions_destroy(&quiet);
  state.counters["pss_kib"] = benchmark::Counter(total_pss, benchmark::Counter::kAvgIterations);
}

BENCHMARK_CAPTURE(BM_LaunchToLoad, shell, Target::kShell)
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaunchToLoad, bare_window, Target::kBareWindow)
    ->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
