#pragma once

#include <string_view>

#include "framework/app_context.h"

namespace context {

inline constexpr std::string_view kProductName = "Tovik-sanevo";
inline constexpr std::string_view kVersionText = "1.0.0";
inline constexpr std::string_view kIdentifier = "io.tovik.desktop.sanevo";

// The application's compiled-in configuration; every setting not named here keeps
// the framework's default (no publisher, no windows, no security policy).
framework::AppConfig make_app_config();

// The package description; `version_text` must parse as a semantic version, or the
// process ends with a message naming the failed parse.
framework::PackageInfo make_package_info(std::string_view version_text = kVersionText);

}  // namespace context
