#pragma once

#include <span>
#include <string_view>

#include "framework/permissions.h"

namespace context {

// The umbrella manifest whose default set gathers the groups' default sets.
inline constexpr std::string_view kCoreManifestKey = "core";

// One of the framework's built-in command groups: its manifest key ("core:" and the
// group's name), its commands in byte order, and the commands of its default set in
// the set's own order.
struct CoreGroup {
  std::string_view key;
  std::span<const std::string_view> commands;
  std::span<const std::string_view> default_commands;

  // The group's name as command keys use it: the key without "core:".
  std::string_view name() const { return key.substr(kCoreManifestKey.size() + 1); }
};

// The nine groups, in key order.
std::span<const CoreGroup> core_groups();

// Inserts the umbrella manifest and the nine group manifests, replacing equal keys.
void add_core_manifests(framework::ManifestTable& table);

}  // namespace context
