#include "context/generated_context.h"

#include <gtest/gtest.h>

namespace context {
namespace {

// Each rule as its key and the source texts of its patterns.
std::vector<std::string> rule_sources(const framework::AccessTable& table) {
  std::vector<std::string> sources;
  for (const auto& [key, rules] : table.allowed) {
    for (const framework::AccessRule& rule : rules) {
      std::string line = key;
      for (const base::GlobPattern& label : rule.window_labels) line += " " + std::string(label.source());
      if (const auto* remote = std::get_if<base::UrlPattern>(&rule.context))
        line += " " + std::string(remote->source());
      sources.push_back(std::move(line));
    }
  }
  return sources;
}

TEST(GeneratedContextTest, HoldsEveryPiece) {
  framework::AppContext context = build_generated_context(make_asset_table());
  EXPECT_EQ(context.config.product_name, "Tovik-sanevo");
  EXPECT_EQ(context.package_info.name, "Tovik-sanevo");
  EXPECT_EQ(context.access.manifests.size(), 11u);
  EXPECT_EQ(context.access.table.allowed.size(), 112u);
  EXPECT_TRUE(context.access.table.denied.empty());
  EXPECT_TRUE(context.access.table.command_scopes.empty());
  EXPECT_TRUE(context.access.table.global_scopes.empty());
  EXPECT_TRUE(context.access.table.has_app_manifest);
  ASSERT_EQ(context.page_api_scripts.size(), 1u);
  EXPECT_EQ(context.page_api_scripts[0], framework::page_api_script());
  EXPECT_EQ(context.default_window_icon.width, 16u);
  EXPECT_EQ(context.default_window_icon.height, 16u);
  EXPECT_FALSE(context.app_icon.has_value());
  ASSERT_NE(context.assets, nullptr);
  EXPECT_TRUE(context.assets->get("/index.html").has_value());
}

TEST(GeneratedContextTest, TheIconIsReferredToInPlace) {
  framework::AppContext first = build_generated_context(make_asset_table());
  framework::AppContext second = build_generated_context(make_asset_table());
  EXPECT_EQ(first.default_window_icon.rgba.data(), second.default_window_icon.rgba.data());
}

TEST(GeneratedContextTest, TwoBuildsHaveEqualContent) {
  framework::AppContext first = build_generated_context(make_asset_table());
  framework::AppContext second = build_generated_context(make_asset_table());
  EXPECT_EQ(first.config.installer_icons, second.config.installer_icons);
  EXPECT_EQ(first.package_info.version, second.package_info.version);
  EXPECT_EQ(first.access.manifests, second.access.manifests);
  EXPECT_EQ(rule_sources(first.access.table), rule_sources(second.access.table));
  EXPECT_EQ(first.assets->paths(), second.assets->paths());
}

}  // namespace
}  // namespace context
