#include "context/app_config.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace context {
namespace {

TEST(AppConfigTest, HoldsTheApplicationsIdentity) {
  framework::AppConfig config = make_app_config();
  EXPECT_EQ(config.product_name, "Tovik-sanevo");
  EXPECT_EQ(config.version, "1.0.0");
  EXPECT_EQ(config.identifier, "io.tovik.desktop.sanevo");
  EXPECT_FALSE(config.publisher.has_value());
  EXPECT_EQ(config.frontend_dist, std::filesystem::path("../dist-stub"));
  EXPECT_TRUE(config.with_global_page_api);
}

TEST(AppConfigTest, ListsTheFiveInstallerIconsAsAbsolutePathsThatExist) {
  const std::string_view names[] = {"32x32.png", "128x128.png", "128x128@2x.png", "icon.png", "icon.ico"};
  framework::AppConfig config = make_app_config();
  ASSERT_EQ(config.installer_icons.size(), std::size(names));
  for (std::size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(names[i]);
    std::filesystem::path icon(config.installer_icons[i]);
    EXPECT_TRUE(icon.is_absolute());
    EXPECT_EQ(icon.filename(), names[i]);
    EXPECT_EQ(icon.parent_path().filename(), "desktop-icons");
    EXPECT_TRUE(std::filesystem::is_regular_file(icon));
  }
}

TEST(AppConfigTest, PackageInfoCopiesNameAndVersionWithoutSuffixes) {
  framework::PackageInfo info = make_package_info();
  EXPECT_EQ(info.name, make_app_config().product_name);
  EXPECT_EQ(info.version.major, 1u);
  EXPECT_EQ(info.version.minor, 0u);
  EXPECT_EQ(info.version.patch, 0u);
  EXPECT_TRUE(info.version.pre_release.empty());
  EXPECT_TRUE(info.version.build_metadata.empty());
  EXPECT_EQ(info.authors, "Tovik");
  EXPECT_EQ(info.internal_name, "tovik_sanevo");
}

TEST(AppConfigTest, DescriptionKeepsItsEmDashAsOneCharacter) {
  framework::PackageInfo info = make_package_info();
  EXPECT_EQ(info.description, "Tovik desktop standalone \xE2\x80\x94 sanevo");
  EXPECT_EQ(info.description.find('-'), std::string_view::npos);
}

TEST(AppConfigDeathTest, BrokenVersionTextEndsTheProcessNamingTheParse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(make_package_info("1.0"),
               "called `Result::unwrap\\(\\)` on an `Err` value: package version \"1\\.0\"");
}

}  // namespace
}  // namespace context
