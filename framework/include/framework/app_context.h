#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/access_table.h"
#include "framework/permissions.h"

namespace framework {

struct AppConfig {
  std::optional<std::string> product_name;
  std::string version;
  std::string identifier;
  std::optional<std::string> publisher;
  std::filesystem::path frontend_dist;
  std::vector<std::string> installer_icons;
  // Publish the page API object on every page's global object.
  bool with_global_page_api = false;
};

struct SemanticVersion {
  std::uint64_t major = 0, minor = 0, patch = 0;
  std::vector<std::string> pre_release;
  std::vector<std::string> build_metadata;
  bool operator==(const SemanticVersion&) const = default;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string_view authors;
  std::string_view description;
  std::string_view internal_name;
};

// The application's own embedded content, served at the framework's local content address.
class AssetProvider {
 public:
  virtual ~AssetProvider() = default;
  virtual void prepare() {}
  // The decompressed bytes of the asset at exactly `path` ("/index.html"), or nothing.
  virtual std::optional<std::string> get(std::string_view path) const = 0;
  virtual std::vector<std::string_view> paths() const = 0;
  // Content-security hashes for one page; empty when none.
  virtual std::vector<std::string_view> csp_hashes(std::string_view path) const = 0;
};

// Top-down RGBA pixels, referred to in place.
struct Icon {
  std::span<const std::uint8_t> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct AccessAuthority {
  ManifestTable manifests;
  AccessTable table;
};

// Everything the framework needs to know about the application before the first window exists.
struct AppContext {
  AppConfig config;
  std::unique_ptr<AssetProvider> assets;
  Icon default_window_icon;
  std::optional<Icon> app_icon;
  PackageInfo package_info;
  AccessAuthority access;
  std::vector<std::string_view> page_api_scripts;
};

// The framework's own page-side API script (publishes its object on the global object).
std::string_view page_api_script();

// The framework's version, answered by its framework-version command.
std::string_view framework_version();

// The name of the `app` group's framework-version command ("plugin:app|" + this).
inline constexpr std::string_view kFrameworkVersionCommand = "toolkit_version";

// The global name under which the page API script publishes its object.
inline constexpr std::string_view kPageApiGlobal = "__DESKTOP_SHELL__";

}  // namespace framework
