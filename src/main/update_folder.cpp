#include "main/update_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "base/system_error.h"

std::expected<std::filesystem::path, std::string> ensure_update_folder() {
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return std::unexpected(base::system_error_text(error.value()));
  std::filesystem::create_directories(temp, error);
  if (error) return std::unexpected(base::system_error_text(error.value()));

  const std::filesystem::path folder = temp / "tovik-update";
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return std::unexpected(base::system_error_text(errno));
  }
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return std::unexpected(base::system_error_text(errno));
  if (S_ISLNK(info.st_mode)) return std::unexpected(base::system_error_text(ELOOP));
  if (!S_ISDIR(info.st_mode)) return std::unexpected(base::system_error_text(ENOTDIR));
  if (info.st_uid != ::geteuid()) return std::unexpected(base::system_error_text(EPERM));
  return folder;
}
