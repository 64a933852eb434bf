#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>

namespace shared_signin {

// The cross-process lock of the shared sign-in: folder/"device.lock", created anew by
// each holder and removed when it is done. Not re-entrant. Owned by the operation
// that took it; it is released when it goes out of scope, on every path.
class DeviceLock {
 public:
  explicit DeviceLock(std::filesystem::path path);
  DeviceLock(DeviceLock&& other) noexcept;
  DeviceLock& operator=(DeviceLock&& other) noexcept;
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;
  ~DeviceLock();

  const std::filesystem::path& path() const { return path_; }
  bool armed() const { return armed_; }

 private:
  friend void release_device_lock(DeviceLock& lock);
  std::filesystem::path path_;
  bool armed_ = true;
};

struct LockFailure {
  enum class Kind { timed_out, io };
  Kind kind;
  std::string text;
};

inline constexpr std::chrono::milliseconds kLockTimeout{3000};
inline constexpr std::chrono::milliseconds kLockPollStep{40};
inline constexpr std::chrono::seconds kLockStaleAge{20};

// Creates the folder (mode 0700) when missing, then takes the lock, removing a lock file
// older than 20 s and polling every 40 ms until `timeout` has passed.
std::expected<DeviceLock, LockFailure> acquire_device_lock(const std::filesystem::path& folder,
                                                           std::chrono::milliseconds timeout);

// Removes the lock file if the lock is still armed, then disarms it.
void release_device_lock(DeviceLock& lock);

// A lock file is stale when its last-write time is not in the future and more than 20 s
// old, at the file time's own (nanosecond) resolution.
bool lock_is_stale(std::chrono::nanoseconds last_write, std::chrono::nanoseconds now);

}  // namespace shared_signin
