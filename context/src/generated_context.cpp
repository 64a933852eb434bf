#include "context/generated_context.h"

#include <memory>

#include "context/access_rules.h"
#include "context/app_config.h"
#include "context/app_permissions.h"
#include "context/core_permissions.h"
#include "context/default_window_icon.h"

namespace context {

void build_app_context(std::optional<framework::AppContext>& slot, AssetTable assets) {
  framework::AppConfig config = make_app_config();
  auto asset_provider = std::make_unique<AssetTable>(std::move(assets));
  framework::PackageInfo package_info = make_package_info();

  framework::ManifestTable manifests;
  manifests.insert_or_assign(std::string(kAppManifestKey), make_app_manifest());
  add_core_manifests(manifests);

  framework::AccessTable table = build_access_table();

  slot.emplace(framework::AppContext{
      .config = std::move(config),
      .assets = std::move(asset_provider),
      .default_window_icon = default_window_icon(),
      .app_icon = std::nullopt,
      .package_info = std::move(package_info),
      .access = {.manifests = std::move(manifests), .table = std::move(table)},
      .page_api_scripts = {framework::page_api_script()},
  });
}

framework::AppContext build_generated_context(AssetTable assets) {
  std::optional<framework::AppContext> slot;
  build_app_context(slot, std::move(assets));
  return std::move(*slot);
}

}  // namespace context
