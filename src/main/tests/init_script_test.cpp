#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "main/init_scripts.h"

namespace {

TEST(PageScript, CarriesThePlatformDomainOfTheBuildAsAStringLiteral) {
  const std::string& script = page_script();
  EXPECT_EQ(script.find("@PLATFORM_DOMAIN@"), std::string::npos);
  EXPECT_NE(script.find(std::string("var PLATFORM_DOMAIN = \"") + build_settings::kPlatformDomain + "\";"),
            std::string::npos);
  EXPECT_NE(script.find("__TOVIK_DESKTOP_BRIDGE_INSTALLED__"), std::string::npos);
  EXPECT_NE(script.find("__TK_SCOPE_GUARD__"), std::string::npos);
}

TEST(MainWindowInitScript, SetsPanelUrlAndBootLanguageBeforeThePageScript) {
  EXPECT_EQ(main_window_init_script("https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2", "fa"),
            "window.__TK_PANEL_URL=\"https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2\";\n"
            "window.__TK_BOOT_LANG=\"fa\";\n" +
                page_script());
  EXPECT_EQ(main_window_init_script("x", ""),
            "window.__TK_PANEL_URL=\"x\";\nwindow.__TK_BOOT_LANG=\"\";\n" + page_script());
}

TEST(MainWindowInitScript, WritesTheStartAddressInTheQuotedStringForm) {
  const std::string script = main_window_init_script("https://a/\"\\\n", "en");
  EXPECT_TRUE(script.starts_with("window.__TK_PANEL_URL=\"https://a/\\\"\\\\\\n\";\n"));
}

TEST(FurtherWindowInitScript, SetsOnlyThePanelUrlBeforeThePageScript) {
  EXPECT_EQ(further_window_init_script("https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2"),
            "window.__TK_PANEL_URL=\"https://app.tovik.ir/app/sanevo?standalone=1&sv=1.0.0.2\";\n" +
                page_script());
}

}  // namespace
