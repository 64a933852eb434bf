#include "base/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/system_error.h"

extern char** environ;

namespace base {
namespace {

constexpr int kNoDescriptor = -1;

class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, kNoDescriptor); }
  void reset(int fd = kNoDescriptor) {
    if (fd_ != kNoDescriptor) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = kNoDescriptor;
};

// Owns posix_spawn's two setting objects for one start.
class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  posix_spawn_file_actions_t* actions() { return &actions_; }
  posix_spawnattr_t* attributes() { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// The read ends of the capture pipes, kept by the parent.
struct CapturePipes {
  UniqueFd stdout_read;
  UniqueFd stderr_read;
};

std::unexpected<std::string> system_failure(int error_number) {
  return std::unexpected(system_error_text(error_number));
}

int send_to_null(SpawnSettings& settings, int target) {
  return posix_spawn_file_actions_addopen(settings.actions(), target, "/dev/null",
                                          target == STDIN_FILENO ? O_RDONLY : O_WRONLY, 0);
}

// Points the child's output descriptor `target` where `mode` says; for a
// capture, the parent keeps the pipe's read end in `read_end`.
int direct_output(SpawnSettings& settings, int target, StreamMode mode, UniqueFd& read_end, UniqueFd& write_end) {
  switch (mode) {
    case StreamMode::kInherit:
      return 0;
    case StreamMode::kNull:
      return send_to_null(settings, target);
    case StreamMode::kCapture: {
      int ends[2];
      // Close-on-exec, so that children started by other threads never hold them.
      if (::pipe2(ends, O_CLOEXEC) != 0) return errno;
      read_end.reset(ends[0]);
      write_end.reset(ends[1]);
      return posix_spawn_file_actions_adddup2(settings.actions(), write_end.get(), target);
    }
  }
  return EINVAL;
}

// Starts the child; the write ends of capture pipes are closed in the parent
// before returning, so that reading sees the end when the child exits.
std::expected<pid_t, std::string> start_child(const std::string& program,
                                              const std::vector<std::string>& args,
                                              const ProcessOptions& options, CapturePipes& pipes) {
  if (options.stdin_mode == StreamMode::kCapture) {
    return std::unexpected("standard input cannot be captured");
  }
  SpawnSettings settings;
  UniqueFd stdout_write;
  UniqueFd stderr_write;
  if (options.stdin_mode == StreamMode::kNull) {
    if (const int error = send_to_null(settings, STDIN_FILENO)) return system_failure(error);
  }
  if (const int error = direct_output(settings, STDOUT_FILENO, options.stdout_mode, pipes.stdout_read, stdout_write))
    return system_failure(error);
  if (const int error = direct_output(settings, STDERR_FILENO, options.stderr_mode, pipes.stderr_read, stderr_write))
    return system_failure(error);
  // Nothing of the parent beyond the three standard streams reaches the child.
  if (const int error = posix_spawn_file_actions_addclosefrom_np(settings.actions(), STDERR_FILENO + 1))
    return system_failure(error);

  // The child starts with no blocked signals and with SIGPIPE at its default,
  // whatever the parent's threads have set for themselves.
  sigset_t empty_mask;
  sigemptyset(&empty_mask);
  sigset_t default_signals;
  sigemptyset(&default_signals);
  sigaddset(&default_signals, SIGPIPE);
  posix_spawnattr_setsigmask(settings.attributes(), &empty_mask);
  posix_spawnattr_setsigdefault(settings.attributes(), &default_signals);
  posix_spawnattr_setflags(settings.attributes(), POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (const int error =
          posix_spawnp(&pid, program.c_str(), settings.actions(), settings.attributes(), argv.data(), environ))
    return system_failure(error);
  return pid;
}

// Reads both capture pipes at once, so that a child that fills one while we
// wait on the other never blocks.
int drain_pipes(CapturePipes& pipes, ProcessOutput& output) {
  std::array<pollfd, 2> watched{{{pipes.stdout_read.get(), POLLIN, 0}, {pipes.stderr_read.get(), POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&output.stdout_bytes, &output.stderr_bytes};
  char buffer[16384];
  while (watched[0].fd >= 0 || watched[1].fd >= 0) {
    // poll skips entries with a negative descriptor.
    if (::poll(watched.data(), watched.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (std::size_t i = 0; i < watched.size(); ++i) {
      if (watched[i].fd < 0 || watched[i].revents == 0) continue;
      const ssize_t count = ::read(watched[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0) {
        watched[i].fd = kNoDescriptor;
      } else if (errno != EINTR) {
        return errno;
      }
    }
  }
  return 0;
}

std::expected<int, std::string> wait_for_exit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return system_failure(errno);
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

void* reap_child(void* pid) {
  int status = 0;
  while (::waitpid(static_cast<pid_t>(reinterpret_cast<std::intptr_t>(pid)), &status, 0) < 0 && errno == EINTR) {
  }
  return nullptr;
}

// One small thread per detached child waits for exactly that child, so it
// never takes the exit of a child that someone else waits for.
void start_reaper(pid_t pid) {
  constexpr std::size_t kReaperStackSize = 64 * 1024;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attributes, kReaperStackSize);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, reap_child,
                                   reinterpret_cast<void*>(static_cast<std::intptr_t>(pid)));
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    std::fprintf(stderr, "failed to spawn thread: %s\n", system_error_text(error).c_str());
    std::abort();
  }
}

}  // namespace

std::expected<ProcessOutput, std::string> run_and_wait(const std::string& program,
                                                       const std::vector<std::string>& args,
                                                       const ProcessOptions& options) {
  CapturePipes pipes;
  const auto pid = start_child(program, args, options, pipes);
  if (!pid) return std::unexpected(pid.error());
  ProcessOutput output;
  const int read_error = drain_pipes(pipes, output);
  // Closed before waiting, so that a child still writing after a failed read ends
  // on a broken pipe instead of blocking forever.
  pipes = CapturePipes{};
  const auto status = wait_for_exit(*pid);
  if (!status) return std::unexpected(status.error());
  if (read_error != 0) return system_failure(read_error);
  output.exit_status = *status;
  return output;
}

std::expected<void, std::string> spawn_detached(const std::string& program,
                                                const std::vector<std::string>& args,
                                                const ProcessOptions& options) {
  if (options.stdout_mode == StreamMode::kCapture || options.stderr_mode == StreamMode::kCapture) {
    return std::unexpected("a detached process cannot have its output captured");
  }
  CapturePipes no_pipes;
  const auto pid = start_child(program, args, options, no_pipes);
  if (!pid) return std::unexpected(pid.error());
  start_reaper(*pid);
  return {};
}

}  // namespace base
