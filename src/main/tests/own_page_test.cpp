#include <gtest/gtest.h>

#include <string>

#include "build_settings.h"
#include "main/own_page.h"

namespace {

TEST(IsOwnPageAddress, NeedsTheMainLabelAndHttpsOnThePanelHost) {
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label + " " + c.address);
    EXPECT_EQ(is_own_page_address(c.label, c.address), c.own);
  }
}

}  // namespace
