/*
 * Holds a lock between processes through the existence of device.lock: whoever creates the file
 * has the lock, and removing it frees the lock. acquire_device_lock repeats its attempt until it
 * creates the file, meets another error or runs out of time, clearing a stale file on the way. The
 * DeviceLock it returns removes the file on release or destruction; a move hands on armed_, so the
 * moved-from object leaves the file alone.
 */
#include "shared_signin/device_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "net/os_error_text.h"
#include "net/private_folder.h"

namespace shared_signin {
namespace {

using std::chrono::nanoseconds;

// File modification times follow this clock, so a lock file's age is measured with it, not with
// the steady clock that times the wait.
nanoseconds wall_clock_now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return std::chrono::seconds(now.tv_sec) + nanoseconds(now.tv_nsec);
}

// Removes a stale lock file; true when it is gone now. The link itself is examined and
// removed, never what it might point to.
bool remove_if_stale(const std::filesystem::path& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return false;
  nanoseconds last_write = std::chrono::seconds(status.st_mtim.tv_sec) + nanoseconds(status.st_mtim.tv_nsec);
  if (!lock_is_stale(last_write, wall_clock_now())) return false;
  return ::unlink(path.c_str()) == 0;
}

void write_process_id(int fd) {
  // Nobody reads the content, so a short or failed write is not worth reporting.
  std::string line = std::to_string(::getpid()) + "\n";
  [[maybe_unused]] ssize_t ignored = ::write(fd, line.data(), line.size());
}

}  // namespace

DeviceLock::DeviceLock(std::filesystem::path path) : path_(std::move(path)) {}

DeviceLock::DeviceLock(DeviceLock&& other) noexcept : path_(std::move(other.path_)), armed_(other.armed_) {
  other.armed_ = false;
}

DeviceLock& DeviceLock::operator=(DeviceLock&& other) noexcept {
  if (this != &other) {
    // Must run while path_ still names the lock held so far; once overwritten, that file would
    // stay behind.
    release_device_lock(*this);
    path_ = std::move(other.path_);
    armed_ = other.armed_;
    other.armed_ = false;
  }
  return *this;
}

DeviceLock::~DeviceLock() { release_device_lock(*this); }

// A write time ahead of the clock is not stale, nor is an age of exactly kLockStaleAge.
bool lock_is_stale(nanoseconds last_write, nanoseconds now) {
  return last_write <= now && now - last_write > kLockStaleAge;
}

std::expected<DeviceLock, LockFailure> acquire_device_lock(const std::filesystem::path& folder,
                                                           std::chrono::milliseconds timeout) {
  if (auto made = ensure_private_folder(folder); !made) return std::unexpected(LockFailure{LockFailure::Kind::io, made.error()});
  std::filesystem::path path = folder / "device.lock";
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    // O_EXCL makes check and creation one step, so of several processes just one succeeds.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      write_process_id(fd);
      ::close(fd);
      return DeviceLock(std::move(path));
    }
    if (errno != EEXIST) return std::unexpected(LockFailure{LockFailure::Kind::io, os_error_text(errno)});
    if (remove_if_stale(path)) continue;
    // Tested after an attempt, so a zero timeout still tries once.
    if (std::chrono::steady_clock::now() - start >= timeout)
      return std::unexpected(LockFailure{LockFailure::Kind::timed_out, "the sign-in lock is held by another process"});
    std::this_thread::sleep_for(kLockPollStep);
  }
}

void release_device_lock(DeviceLock& lock) {
  if (!lock.armed_) return;
  ::unlink(lock.path_.c_str());
  lock.armed_ = false;
}

}  // namespace shared_signin
