#include "main/update_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "base/system_error.h"

namespace {

// The library's temporary folder refuses a TMPDIR that does not exist yet; the update
// folder is made with its parents, so a named but missing TMPDIR is taken as it is.
std::expected<std::filesystem::path, std::string> temporary_folder() {
  if (const char* named = std::getenv("TMPDIR"); named != nullptr && *named != '\0') {
    return std::filesystem::path(named);
  }
  std::error_code error;
  std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) return std::unexpected(base::system_error_text(error.value()));
  return temp;
}

}  // namespace

std::expected<std::filesystem::path, std::string> ensure_update_folder() {
  const auto temp = temporary_folder();
  if (!temp) return std::unexpected(temp.error());
  std::error_code error;
  std::filesystem::create_directories(*temp, error);
  if (error) return std::unexpected(base::system_error_text(error.value()));

  const std::filesystem::path folder = *temp / "tovik-update";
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
