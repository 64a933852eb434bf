#include "context/asset_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace context {
namespace {

TEST(AssetTableTest, FindsThePlaceholderPageDecompressed) {
  AssetTable table = make_asset_table();
  std::optional<std::string> page = table.get("/index.html");
  ASSERT_TRUE(page.has_value());
  std::ifstream source(TOVIK_DIST_STUB_INDEX);
  std::stringstream expected;
  expected << source.rdbuf();
  EXPECT_EQ(*page, expected.str());
  EXPECT_TRUE(page->starts_with("<!doctype html>\n"));
  EXPECT_TRUE(page->ends_with("<html><body></body></html>\n"));
  EXPECT_EQ(std::ranges::count(*page, '\n'), 10);
}

TEST(AssetTableTest, FindsNoOtherPath) {
  AssetTable table = make_asset_table();
  for (std::string_view path : {"index.html", "/INDEX.HTML", "/Index.html", "/index.html/", "/", "",
                                "/index.htm", "//index.html", "/index.html?x"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(table.get(path).has_value());
  }
  EXPECT_EQ(table.paths(), std::vector<std::string_view>{"/index.html"});
}

TEST(AssetTableTest, HasNoContentSecurityHashes) {
  AssetTable table = make_asset_table();
  EXPECT_TRUE(table.csp_hashes("/index.html").empty());
  EXPECT_TRUE(table.csp_hashes("/other").empty());
}

TEST(AssetTableTest, GivesGlobalHashesBeforeThePagesOwn) {
  AssetTable table({}, {"'sha256-global'"}, {{"/a.html", {"'sha256-a'"}}});
  EXPECT_EQ(table.csp_hashes("/a.html"), (std::vector<std::string_view>{"'sha256-global'", "'sha256-a'"}));
  EXPECT_EQ(table.csp_hashes("/b.html"), std::vector<std::string_view>{"'sha256-global'"});
}

TEST(AssetTableTest, BytesThatDoNotDecompressCountAsNotFound) {
  const std::string_view corrupt[] = {"not brotli at all", "", "\x1b\xff\xff\xff"};
  for (std::string_view bytes : corrupt) {
    SCOPED_TRACE(testing::PrintToString(std::string(bytes)));
    AssetTable table({{"/index.html", bytes}}, {}, {});
    EXPECT_FALSE(table.get("/index.html").has_value());
  }
}

}  // namespace
}  // namespace context
