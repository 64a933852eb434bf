#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "main/own_page.h"

namespace {

framework::Caller remote(const std::string& origin) { return *base::parse_url(origin); }

TEST(IsOwnPageCall, NeedsTheMainLabelAndHttpsOnThePanelHost) {
  const std::string host = build_settings::kPlatformHost;
  struct Case {
    std::string label;
    std::string address;
    bool own;
  };
  const Case cases[] = {
      {"main", "https://" + host + "/app/sanevo?standalone=1&sv=1.0.0.2", true},
      {"main", "https://" + host + "/elsewhere", true},
      {"main", "https://" + host + ":8443/app/sanevo?x=1#top", true},
      {"main", "https://user@" + host + "/", true},
      {"main", "http://" + host + "/app/sanevo", false},
      {"main", "https://x." + host + "/app/sanevo", false},
      {"main", "https://other.example/app/sanevo", false},
      {"main", "tovik://localhost/index.html", false},
      {"main", "about:blank", false},
      {"main", "", false},
      {"tovik-game", "https://" + host + "/app/sanevo", false},
      {"Main", "https://" + host + "/app/sanevo", false},
      {"main ", "https://" + host + "/app/sanevo", false},
  };
  const framework::Caller panel = remote("https://" + host);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label + " " + c.address);
    EXPECT_EQ(is_own_page_call(c.label, panel, c.address), c.own);
  }
}

// While a redirect to the panel is pending, the web view's address is already the panel's,
// but the page that calls is the one still shown.
TEST(IsOwnPageCall, NeedsTheCallerOnThePanelHostToo) {
  const std::string host = build_settings::kPlatformHost;
  const std::string shown = "https://" + host + "/app/sanevo";
  struct Case {
    framework::Caller caller;
    bool own;
  };
  const Case cases[] = {
      {remote("https://" + host), true},
      {remote("https://" + host + ":8443"), true},
      {remote("https://other.example"), false},
      {remote("https://x." + host), false},
      {remote("http://" + host), false},
      {framework::LocalCaller{}, false},
  };
  for (const auto& c : cases) {
    const auto* address = std::get_if<base::Url>(&c.caller);
    SCOPED_TRACE(address ? std::string(address->href()) : "local");
    EXPECT_EQ(is_own_page_call("main", c.caller, shown), c.own);
  }
}

}  // namespace
