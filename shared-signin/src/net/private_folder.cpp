#include "net/private_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "net/os_error_text.h"

namespace shared_signin {
namespace {

// Anyone may create entries in a world-writable folder (the shared temporary folder,
// sticky or not), so a folder found there may have been planted by another user.
bool others_may_plant_in(const std::filesystem::path& parent) {
  struct stat status {};
  return ::stat(parent.empty() ? "." : parent.c_str(), &status) == 0 && (status.st_mode & S_IWOTH) != 0;
}

std::expected<void, std::string> check_unplanted(const std::filesystem::path& folder) {
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return std::unexpected(os_error_text(errno));
  if (S_ISLNK(status.st_mode)) return std::unexpected("the sign-in folder is a symbolic link: " + os_error_text(ELOOP));
  if (!S_ISDIR(status.st_mode)) return std::unexpected(os_error_text(ENOTDIR));
  if (status.st_uid != ::geteuid())
    return std::unexpected("the sign-in folder belongs to another user: " + os_error_text(EPERM));
  return {};
}

}  // namespace

std::expected<void, std::string> ensure_private_folder(const std::filesystem::path& given) {
  // "/x/y/" names the folder y, which must get the private mode like "/x/y".
  const std::filesystem::path folder = given.has_filename() ? given : given.parent_path();
  std::filesystem::path parent = folder.parent_path();
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error) return std::unexpected(os_error_text(error.value()));
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::unexpected(os_error_text(errno));
  if (others_may_plant_in(parent)) return check_unplanted(folder);
  // Elsewhere the folder is the user's own choice (TOVIK_SIGNIN_DIR, or under the private
  // XDG_RUNTIME_DIR), links included.
  struct stat status {};
  if (::stat(folder.c_str(), &status) != 0) return std::unexpected(os_error_text(errno));
  if (!S_ISDIR(status.st_mode)) return std::unexpected(os_error_text(ENOTDIR));
  return {};
}

}  // namespace shared_signin
