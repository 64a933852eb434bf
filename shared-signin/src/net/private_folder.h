#pragma once

#include <expected>
#include <filesystem>
#include <string>

namespace shared_signin {

// Creates `folder` (mode 0700) and its missing parents. In a world-writable parent (the
// shared temporary folder), where anyone could have planted it, a folder that is a
// symbolic link, not a folder, or owned by another user is refused; anywhere else the
// folder is followed and must only be a folder.
std::expected<void, std::string> ensure_private_folder(const std::filesystem::path& folder);

}  // namespace shared_signin
