#pragma once

#include <expected>
#include <string>
#include <vector>

namespace base {

// Where a child's standard stream goes.
enum class StreamMode { kInherit, kNull, kCapture };

struct ProcessOptions {
  StreamMode stdin_mode = StreamMode::kNull;   // kCapture is not valid for standard input
  StreamMode stdout_mode = StreamMode::kInherit;
  StreamMode stderr_mode = StreamMode::kInherit;
};

struct ProcessOutput {
  int exit_status = 0;      // the exit code, or 128 + signal number
  std::string stdout_bytes;
  std::string stderr_bytes;
};

// Starts `program` (looked up on PATH when it holds no "/") with `args` (without argv[0]),
// waits for it and returns what it printed on the captured streams. No descriptor of
// the parent leaks into the child. Failure is the system error's display text.
std::expected<ProcessOutput, std::string> run_and_wait(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       const ProcessOptions& options);

// Starts `program` the same way and lets it go at once (nobody waits for it; it is
// reaped in the background so that it leaves no zombie). kCapture is not valid here.
std::expected<void, std::string> spawn_detached(const std::string& program,
                                                const std::vector<std::string>& args,
                                                const ProcessOptions& options);

}  // namespace base
