#pragma once

#include <span>
#include <string>
#include <string_view>

#include "framework/permissions.h"

namespace context {

// "allow-" or "deny-" and the command name with every "_" made "-".
std::string allow_identifier(std::string_view command);
std::string deny_identifier(std::string_view command);

// One allow and one deny permission per command, each naming that command alone.
std::map<std::string, framework::PermissionEntry> command_permissions(
    std::span<const std::string_view> commands);

}  // namespace context
