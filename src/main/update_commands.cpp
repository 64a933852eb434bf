#include "main/update_commands.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/process.h"
#include "base/system_error.h"
#include "base/text.h"
#include "framework/app.h"
#include "framework/json.h"
#include "main/fatal_stop.h"
#include "main/installer_name.h"
#include "main/update_chunk_decoder.h"
#include "main/update_folder.h"
#include "main/update_progress.h"
#include "main/update_slot.h"

namespace {

constexpr char kNoDownload[] = "no download in progress";
constexpr auto kExitDelay = std::chrono::milliseconds(900);

std::string path_text(const std::filesystem::path& path) { return base::decode_utf8_lossy(path.native()); }

std::expected<void, std::string> system_failure() { return std::unexpected(base::system_error_text(errno)); }

// Creates the installer file, or empties it; owner-only, never through a link.
// An AppImage is started as a program, so it gets the owner's execute bit.
std::expected<void, std::string> create_or_truncate(const std::filesystem::path& path) {
  const mode_t mode = installer_launch_for(path.filename().native()) == InstallerLaunch::kRunItself ? 0700 : 0600;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return system_failure();
  ::close(fd);
  return {};
}

std::expected<void, std::string> append_to(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return system_failure();
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) {
      const int error = errno;
      ::close(fd);
      return std::unexpected(base::system_error_text(error));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  ::close(fd);
  return {};
}

std::expected<void, std::string> start_installer(const std::filesystem::path& path) {
  const base::ProcessOptions options{.stdin_mode = base::StreamMode::kInherit,
                                     .stdout_mode = base::StreamMode::kNull,
                                     .stderr_mode = base::StreamMode::kNull};
  switch (installer_launch_for(path.filename().native())) {
    case InstallerLaunch::kCmdStart:
      return base::spawn_detached("cmd", {"/C", "start", "", path.native(), "/S", "/UPDATE", "/R"}, options);
    case InstallerLaunch::kRunItself:
      return base::spawn_detached(path.native(), {}, options);
    case InstallerLaunch::kXdgOpen:
      return base::spawn_detached("xdg-open", {path.native()}, options);
  }
  return std::unexpected(base::system_error_text(EINVAL));
}

template <class T>
std::expected<T, std::string> flatten(std::expected<std::expected<T, std::string>, std::string> nested) {
  if (!nested) return std::unexpected(std::move(nested.error()));
  return std::move(*nested);
}

UpdateSlot& slot_of(const framework::Invocation& call) {
  UpdateSlot* slot = call.app().state<UpdateSlot>();
  if (slot == nullptr) fatal_stop("the update slot is not registered");
  return *slot;
}

}  // namespace

void tovik_update_begin(framework::Invocation& call) {
  UpdateSlot& slot = slot_of(call);
  const auto filename = call.required_text("filename");
  if (!filename) return call.reject(filename.error());
  const auto total = call.optional_u64("total");
  if (!total) return call.reject(total.error());

  const auto name = clean_installer_name(*filename);
  if (!name) return call.reject("bad installer name");
  if (!is_supported_installer_kind(*name)) return call.reject("unsupported installer kind");
  const auto folder = ensure_update_folder();
  if (!folder) return call.reject(folder.error());
  const std::filesystem::path path = *folder / *name;
  if (auto created = create_or_truncate(path); !created) return call.reject(created.error());

  const auto replaced = slot.with_record([&](std::optional<DownloadRecord>& record) {
    record = DownloadRecord{.path = path, .total = total->value_or(0), .received = 0};
  });
  if (!replaced) return call.reject(replaced.error());
  call.resolve(path_text(path));
}

void tovik_update_chunk(framework::Invocation& call) {
  const framework::App app = call.app();
  UpdateSlot& slot = slot_of(call);
  // A chunk is large; it is read in place in the call's body.
  const auto data = call.required_text_view("data");
  if (!data) return call.reject(data.error());

  const auto bytes = decode_update_chunk(*data);
  if (!bytes) return call.reject("bad base64");

  const auto progress = flatten(slot.with_record(
      [&](std::optional<DownloadRecord>& record) -> std::expected<DownloadRecord, std::string> {
        if (!record) return std::unexpected(std::string(kNoDownload));
        if (auto appended = append_to(record->path, *bytes); !appended) return std::unexpected(appended.error());
        record->received += bytes->size();
        return *record;
      }));
  if (!progress) return call.reject(progress.error());

  const std::int32_t percent = update_percent(progress->received, progress->total);
  app.emit("tovik://update-progress",
           framework::Json::parse(update_progress_payload(progress->received, progress->total, percent)));
  call.resolve(progress->received);
}

void tovik_update_install(framework::Invocation& call) {
  const framework::App app = call.app();
  UpdateSlot& slot = slot_of(call);

  const auto record = flatten(slot.with_record(
      [](std::optional<DownloadRecord>& held) -> std::expected<DownloadRecord, std::string> {
        if (!held) return std::unexpected(std::string(kNoDownload));
        return *held;
      }));
  if (!record) return call.reject(record.error());

  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(record->path, error);
  if (error || size == 0 || size != record->received) return call.reject("incomplete download");
  if (record->total != 0 && record->total != record->received) return call.reject("size mismatch");

  if (auto started = start_installer(record->path); !started) {
    return call.reject("Failed to start installer: " + started.error());
  }
  try {
    std::thread([app] {
      std::this_thread::sleep_for(kExitDelay);
      app.exit(0);
    }).detach();
  } catch (const std::system_error&) {
    app.exit(0);  // the installer runs already; without a timer thread, leave at once
  }
  call.resolve(path_text(record->path));
}
