#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "main/panel_address.h"
#include "main/start_address.h"

namespace {

const std::string kPanel(panel_address);

TEST(PanelAddress, IsHttpsOnThePlatformHostWithTheFixedPathAndQuery) {
  EXPECT_EQ(kPanel, std::string("https://") + build_settings::kPlatformHost +
                        "/app/sanevo?standalone=1&sv=1.0.0.2");
}

TEST(StartAddress, KeepsOnlyHttpsAddressesOnThePanelHostInTheirOwnLetters) {
  const std::string host = build_settings::kPlatformHost;
  std::string upper_host = host;
  for (char& c : upper_host) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    std::vector<std::string> args;
    std::string start;
  };
  const Case cases[] = {
      {{"prog"}, kPanel},
      {{}, kPanel},
      {{"prog", "https://" + host + "/app/other?x=1"}, "https://" + host + "/app/other?x=1"},
      {{"prog", "https://" + upper_host + "/a"}, "https://" + upper_host + "/a"},
      {{"prog", "HTTPS://" + host + "/a"}, "HTTPS://" + host + "/a"},
      {{"prog", "https://" + host + ":8443/a"}, "https://" + host + ":8443/a"},
      {{"prog", "https://user:pw@" + host + "/a"}, "https://user:pw@" + host + "/a"},
      {{"prog", "https://" + host + "./a"}, kPanel},  // a trailing dot is another host text
      {{"prog", "http://" + host + "/a"}, kPanel},
      {{"prog", "https://x." + host + "/a"}, kPanel},
      {{"prog", "https://other.example/a"}, kPanel},
      {{"prog", "/app/sanevo"}, kPanel},
      {{"prog", "plain words"}, kPanel},
      {{"prog", ""}, kPanel},
      {{"prog", "https://"}, kPanel},
      {{"prog", "--something", "https://" + host + "/second"}, kPanel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : "<no argument>");
    EXPECT_EQ(choose_start_address(c.args), c.start);
  }
}

}  // namespace
