#include "net/private_folder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "net/os_error_text.h"

namespace shared_signin {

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
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return std::unexpected(os_error_text(errno));
  if (S_ISLNK(status.st_mode)) return std::unexpected("the sign-in folder is a symbolic link: " + os_error_text(ELOOP));
  if (!S_ISDIR(status.st_mode)) return std::unexpected(os_error_text(ENOTDIR));
  if (status.st_uid != ::geteuid())
    return std::unexpected("the sign-in folder belongs to another user: " + os_error_text(EPERM));
  return {};
}

}  // namespace shared_signin
