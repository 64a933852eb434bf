#pragma once

#include <span>
#include <string_view>

#include "framework/permissions.h"

namespace context {

// The key of the application's own permission manifest in the manifest table.
inline constexpr std::string_view kAppManifestKey = "__app-acl__";

// The application's page commands, in byte order, the three without a handler among them.
std::span<const std::string_view> app_commands();

// An allow and a deny permission for every application command; no default set,
// no permission sets, no global scope.
framework::PermissionManifest make_app_manifest();

}  // namespace context
