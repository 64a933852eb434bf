#include "command_permissions.h"

#include <algorithm>

namespace context {
namespace {

framework::PermissionEntry entry_naming(std::string identifier, std::string_view command, bool allow) {
  framework::PermissionEntry entry;
  entry.identifier = std::move(identifier);
  (allow ? entry.allowed_commands : entry.denied_commands).emplace_back(command);
  return entry;
}

std::string identifier(std::string_view prefix, std::string_view command) {
  std::string id(prefix);
  id += command;
  std::ranges::replace(id.begin() + static_cast<std::ptrdiff_t>(prefix.size()), id.end(), '_', '-');
  return id;
}

}  // namespace

std::string allow_identifier(std::string_view command) { return identifier("allow-", command); }

std::string deny_identifier(std::string_view command) { return identifier("deny-", command); }

std::map<std::string, framework::PermissionEntry> command_permissions(
    std::span<const std::string_view> commands) {
  std::map<std::string, framework::PermissionEntry> permissions;
  for (std::string_view command : commands) {
    std::string id = allow_identifier(command);
    permissions.insert_or_assign(id, entry_naming(id, command, true));
  }
  for (std::string_view command : commands) {
    std::string id = deny_identifier(command);
    permissions.insert_or_assign(id, entry_naming(id, command, false));
  }
  return permissions;
}

}  // namespace context
