#include "context/app_config.h"

#include <filesystem>

#include "context/semantic_version.h"
#include "unwrap_or_die.h"

namespace context {
namespace {

// The installer icons, in the order the installers read them.
constexpr std::string_view kInstallerIcons[] = {"32x32.png", "128x128.png", "128x128@2x.png", "icon.png",
                                                "icon.ico"};

}  // namespace

framework::AppConfig make_app_config() {
  framework::AppConfig config;
  config.product_name = std::string(kProductName);
  config.version = std::string(kVersionText);
  config.identifier = std::string(kIdentifier);
  // Relative to the configuration's own folder, context/.
  config.frontend_dist = std::filesystem::path("../dist-stub");
  const std::filesystem::path icons_dir(TOVIK_DESKTOP_ICONS_DIR);
  for (std::string_view icon : kInstallerIcons) config.installer_icons.push_back((icons_dir / icon).string());
  config.with_global_page_api = true;
  return config;
}

framework::PackageInfo make_package_info(std::string_view version_text) {
  return framework::PackageInfo{
      .name = std::string(kProductName),
      .version = unwrap_or_die(parse_semantic_version(version_text),
                               "package version \"" + std::string(version_text) + "\""),
      .authors = "Tovik",
      .description = "Tovik desktop standalone \u2014 sanevo",
      .internal_name = "tovik_sanevo",
  };
}

}  // namespace context
