#pragma once

#include <expected>
#include <filesystem>
#include <string>

// "tovik-update" in the system's temporary folder, created with its parents when
// missing. The temporary folder is shared with other users, so the folder must be
// a real folder of ours (mode 0700 when we make it); a symbolic link or a folder of
// another user is refused. Failures are the system error's display text.
std::expected<std::filesystem::path, std::string> ensure_update_folder();
