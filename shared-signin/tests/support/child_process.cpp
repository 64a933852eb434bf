/*
 * Starts a program with posix_spawnp, optionally keeping pipe ends to its standard input and
 * output, and exchanges lines with it. The constructor leaves a pid and up to two descriptors in
 * the object, where -1 means nothing is held; the destructor relies on that mark. read_line
 * gathers pipe data in pending_ and hands out one line per call, so text that arrived early waits
 * for the next call. wait reaps the child and clears the pid, which keeps the destructor from
 * signalling a pid that is no longer ours.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace signin_test {
namespace {

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  // A passed deadline gives 0, because poll takes a negative timeout as "wait forever".
  return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const Options& options) {
  int in_pipe[2] = {-1, -1};
  int out_pipe[2] = {-1, -1};
  // O_CLOEXEC keeps our pipe ends out of the child, while the dup2 copies on 0 and 1 lack the flag
  // and survive exec. A child that inherited the write end of its own input would never see it
  // end.
  if ((options.pipe_stdin && ::pipe2(in_pipe, O_CLOEXEC) != 0) || (options.pipe_stdout && ::pipe2(out_pipe, O_CLOEXEC) != 0))
    throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (options.pipe_stdin) posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  if (options.pipe_stdout) posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
  environment.insert(environment.end(), options.extra_environment.begin(), options.extra_environment.end());
  std::vector<char*> env_pointers;
  // The pointers lead into the strings, so the vector must be complete by now and outlive the
  // spawn.
  for (std::string& entry : environment) env_pointers.push_back(entry.data());
  env_pointers.push_back(nullptr);
  std::vector<std::string> arguments = argv;
  std::vector<char*> arg_pointers;
  for (std::string& argument : arguments) arg_pointers.push_back(argument.data());
  arg_pointers.push_back(nullptr);
  int spawned = ::posix_spawnp(&pid_, arg_pointers[0], &actions, nullptr, arg_pointers.data(), env_pointers.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies now. If we kept the output's write end open, read_line would
  // never see the end of the output.
  if (options.pipe_stdin) {
    ::close(in_pipe[0]);
    stdin_fd_ = in_pipe[1];
  }
  if (options.pipe_stdout) {
    ::close(out_pipe[1]);
    stdout_fd_ = out_pipe[0];
  }
  if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), stdin_fd_(other.stdin_fd_), stdout_fd_(other.stdout_fd_), pending_(std::move(other.pending_)) {
  other.pid_ = other.stdin_fd_ = other.stdout_fd_ = -1;
}

ChildProcess::~ChildProcess() {
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  if (stdout_fd_ >= 0) ::close(stdout_fd_);
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::optional<int> ChildProcess::wait(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    int status = 0;
    pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      // An exit code is returned as it is; death by a signal follows the shell's convention, so
      // SIGKILL (9) gives 137.
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (Clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::optional<std::string> ChildProcess::read_line(std::chrono::milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    // Buffered text is served before polling: after one read of "a\nb\nc", two calls return "a"
    // and "b" without touching the pipe, and "c" stays.
    if (auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    pollfd ready{stdout_fd_, POLLIN, 0};
    int polled = ::poll(&ready, 1, remaining_ms(deadline));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return std::nullopt;
    char buffer[65536];
    ssize_t got = ::read(stdout_fd_, buffer, sizeof buffer);
    // At the end of the output the unfinished rest is returned once; the exchange empties
    // pending_, so the next call returns none.
    if (got <= 0 && !pending_.empty()) return std::exchange(pending_, std::string());
    if (got <= 0) return std::nullopt;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

void ChildProcess::write_line(std::string_view line) {
  std::string text = std::string(line) + "\n";
  std::string_view rest = text;
  while (!rest.empty()) {
    ssize_t put = ::write(stdin_fd_, rest.data(), rest.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) throw std::runtime_error("the child's input is closed");
    // write may accept only part of the text, so the loop goes on with what is left.
    rest.remove_prefix(static_cast<std::size_t>(put));
  }
}

void ChildProcess::close_stdin() {
  if (stdin_fd_ >= 0) ::close(stdin_fd_);
  stdin_fd_ = -1;
}

}  // namespace signin_test
