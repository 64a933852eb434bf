#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace framework {

// One permission: the commands it allows and denies. Absent and empty are distinct.
struct PermissionEntry {
  std::string identifier;
  std::optional<std::string> description;
  std::vector<std::string> allowed_commands;
  std::vector<std::string> denied_commands;
  std::optional<std::vector<nlohmann::json>> allowed_scope_values;
  std::optional<std::vector<nlohmann::json>> denied_scope_values;
  std::optional<std::vector<std::uint8_t>> platforms;
  std::optional<std::uint64_t> version;
  bool operator==(const PermissionEntry&) const = default;
};

// A named set of permission references, members in their given order.
struct PermissionSetEntry {
  std::string identifier;
  std::string description;
  std::vector<std::string> permissions;
  bool operator==(const PermissionSetEntry&) const = default;
};

struct PermissionManifest {
  std::optional<PermissionSetEntry> default_set;
  std::map<std::string, PermissionEntry> permissions;        // by identifier, byte order
  std::map<std::string, PermissionSetEntry> permission_sets;  // by identifier, byte order
  std::optional<nlohmann::json> global_scope;
  bool operator==(const PermissionManifest&) const = default;
};

// Manifests by key ("__app-acl__", "core", "core:app", ...), byte order.
using ManifestTable = std::map<std::string, PermissionManifest>;

}  // namespace framework
