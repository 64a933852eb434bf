#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file name under which a downloaded installer is stored: the last path
// element, reduced to ASCII letters, digits, "-", "." and "_", without leading
// or trailing dots, 1 to 128 bytes. Nothing else can reach the file system.
std::optional<std::string> clean_installer_name(std::string_view filename);

// True when the cleaned name ends, in any letter case, with a kind the shell can start.
bool is_supported_installer_kind(std::string_view cleaned_name);

// How an installer of this name is started.
enum class InstallerLaunch { kCmdStart, kRunItself, kXdgOpen };
InstallerLaunch installer_launch_for(std::string_view file_name);
