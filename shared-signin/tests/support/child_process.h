#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace signin_test {

// A child process for tests, optionally with pipes on its standard input and output.
// Every wait is bounded; the destructor kills a child that is still running.
class ChildProcess {
 public:
  struct Options {
    bool pipe_stdin = false;
    bool pipe_stdout = false;
    std::vector<std::string> extra_environment;  // "NAME=value" entries added to ours
  };

  ChildProcess(const std::vector<std::string>& argv, const Options& options);
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  // The exit status, or none when the child did not end in time (it is then killed).
  std::optional<int> wait(std::chrono::milliseconds timeout);

  // One line of the child's standard output without its line feed (the last one may
  // lack it); none at the end of the output or when no line came in time.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout);
  void write_line(std::string_view line);
  void close_stdin();

 private:
  pid_t pid_ = -1;
  int stdin_fd_ = -1;
  int stdout_fd_ = -1;
  std::string pending_;
};

}  // namespace signin_test
