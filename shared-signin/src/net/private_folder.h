#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace shared_signin {

// Creates `folder` (mode 0700) and its missing parents, then refuses a folder that is a
// symbolic link, not a folder, or owned by another user: it may sit in the shared
// temporary folder, where anyone could have planted it.
std::expected<void, std::string> ensure_private_folder(const std::filesystem::path& folder);

}  // namespace shared_signin
