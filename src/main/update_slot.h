#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// The installer being downloaded: its file, the size the page announced (0 when
// unknown) and the bytes appended so far.
struct DownloadRecord {
  std::filesystem::path path;
  std::uint64_t total = 0;
  std::uint64_t received = 0;
};

inline constexpr char kStatePoisoned[] = "state poisoned";

// The self-update commands' managed state: one lock over an optional record.
// A command that ends abnormally while holding the lock poisons the slot for good.
class UpdateSlot {
 public:
  UpdateSlot() : guarded_(std::make_unique<Guarded>()) {}

  // Runs `work(std::optional<DownloadRecord>&)` under the lock; "state poisoned"
  // once any run ended by an exception.
  template <class Work>
  auto with_record(Work&& work) -> std::expected<std::invoke_result_t<Work&, std::optional<DownloadRecord>&>, std::string> {
    std::lock_guard lock(guarded_->mutex);
    if (guarded_->poisoned) return std::unexpected(std::string(kStatePoisoned));
    try {
      if constexpr (std::is_void_v<std::invoke_result_t<Work&, std::optional<DownloadRecord>&>>) {
        work(guarded_->record);
        return {};
      } else {
        return work(guarded_->record);
      }
    } catch (...) {
      guarded_->poisoned = true;
      return std::unexpected(std::string(kStatePoisoned));
    }
  }

 private:
  struct Guarded {
    std::mutex mutex;
    bool poisoned = false;
    std::optional<DownloadRecord> record;
  };
  std::unique_ptr<Guarded> guarded_;  // held by pointer so the slot can be moved into managed state
};
