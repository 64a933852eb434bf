/*
 * Checks who may call which command: lookup_grants lists the rules that fit a caller, and
 * route_call turns that result into a refusal, a framework command or a hand-over to the
 * dispatcher. The fixture's table gives each key the same three rules, and the expected counts
 * follow from how many of them fit. The last tests need no fixture: they cover the splitting of
 * framework keys and a table without a manifest.
 */
#include <gtest/gtest.h>

#include "call_route.h"
#include "framework/access_table.h"

namespace framework {
namespace {

base::GlobPattern glob(std::string_view source) { return *base::GlobPattern::compile(source); }

// Only window labels are set, so a test that is about webview labels has to replace them.
AccessRule rule_for(CallerContext context) {
  AccessRule rule;
  rule.window_labels = {glob("main"), glob("tovik-battle-*"), glob("private-*")};
  rule.context = std::move(context);
  return rule;
}

// GoogleTest builds a new fixture for each test, so rules that one test adds or denies do not
// reach another.
class AccessCheckTest : public ::testing::Test {
 protected:
  AccessCheckTest() {
    table.has_app_manifest = true;
    for (const char* key : {"tovik_update_chunk", "plugin:tray|new", "plugin:app|version", "peyla_devtools"}) {
      // The order matters to the tests below: index 0 is the local rule, 1 the exact host and 2
      // the wildcard for subdomains.
      table.allowed[key] = {rule_for(LocalContext{}), rule_for(*base::UrlPattern::compile("https://app.tovik.ir")),
                            rule_for(*base::UrlPattern::compile("https://*.tovik.ir"))};
    }
  }
  static Caller remote(std::string_view address) { return *base::parse_url(address); }
  AccessTable table;
};

TEST_F(AccessCheckTest, GrantsByCallerAndWindowLabel) {
  struct Case {
    const char* key;
    const char* window;
    Caller caller;
    std::size_t grants;
  };
  // The platform host fits both the exact and the wildcard rule, giving 2. A deeper subdomain fits
  // only the wildcard and a local caller only the local rule, giving 1 each. The bare domain fits
  // neither remote rule. A star may match nothing, so "private-" passes while "private" does not,
  // and port 443 equals no port under https.
  const Case cases[] = {
      {"tovik_update_chunk", "main", remote("https://app.tovik.ir/app/sanevo?x=1#f"), 2},
      {"tovik_update_chunk", "tovik-game", remote("https://app.tovik.ir/"), 0},
      {"tovik_update_chunk", "tovik-battle-", remote("https://app.tovik.ir/"), 2},
      {"tovik_update_chunk", "private-", remote("https://app.tovik.ir/"), 2},
      {"tovik_update_chunk", "Main", remote("https://app.tovik.ir/"), 0},
      {"tovik_update_chunk", "mainx", remote("https://app.tovik.ir/"), 0},
      {"tovik_update_chunk", "private", remote("https://app.tovik.ir/"), 0},
      {"tovik_update_chunk", "main", remote("http://app.tovik.ir/"), 0},
      {"tovik_update_chunk", "main", remote("https://app.tovik.ir:8443/"), 0},
      {"tovik_update_chunk", "main", remote("https://app.tovik.ir:443/"), 2},
      {"tovik_update_chunk", "main", remote("https://x.y.tovik.ir/"), 1},
      {"tovik_update_chunk", "main", remote("https://tovik.ir/"), 0},
      {"tovik_update_chunk", "main", LocalCaller{}, 1},
      {"TOVIK_UPDATE_CHUNK", "main", LocalCaller{}, 0},
      {"tovik_update_chunk ", "main", LocalCaller{}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " in " + c.window);
    EXPECT_EQ(lookup_grants(table, c.key, c.window, c.window, c.caller).size(), c.grants);
  }
}

TEST_F(AccessCheckTest, GrantsComeInListOrder) {
  auto grants = lookup_grants(table, "tovik_update_chunk", "main", "main", remote("https://app.tovik.ir/"));
  ASSERT_EQ(grants.size(), 2u);
  // Compares addresses, not contents: the grants point at the table's own rules, so the table must
  // stay alive and unchanged while they are in use.
  EXPECT_EQ(grants[0], &table.allowed["tovik_update_chunk"][1]);
  EXPECT_EQ(grants[1], &table.allowed["tovik_update_chunk"][2]);
}

TEST_F(AccessCheckTest, WebviewLabelPatternGrantsBeforeWindowLabel) {
  AccessRule rule = rule_for(LocalContext{});
  // With no window pattern left, only the webview label can grant. The second lookup swaps the two
  // labels and finds nothing, which shows that they are not interchangeable.
  rule.window_labels.clear();
  rule.webview_labels = {glob("inner")};
  table.allowed["only_inner"] = {rule};
  EXPECT_EQ(lookup_grants(table, "only_inner", "main", "inner", LocalCaller{}).size(), 1u);
  EXPECT_TRUE(lookup_grants(table, "only_inner", "inner", "main", LocalCaller{}).empty());
}

TEST_F(AccessCheckTest, AFittingDenyRuleRefuses) {
  table.denied["tovik_update_chunk"] = {rule_for(LocalContext{})};
  EXPECT_TRUE(lookup_grants(table, "tovik_update_chunk", "main", "main", LocalCaller{}).empty());
  // The deny rule has a local context, so the remote caller keeps both of its grants.
  EXPECT_EQ(lookup_grants(table, "tovik_update_chunk", "main", "main", remote("https://app.tovik.ir/")).size(), 2u);
}

TEST_F(AccessCheckTest, RoutesWithTheRefusalTexts) {
  const Caller platform = remote("https://app.tovik.ir/app");
  // This key has no entry in the table, whereas the two keys routed after it do.
  auto refused = route_call(table, "plugin:window|close", "main", "main", platform);
  ASSERT_TRUE(std::holds_alternative<RefuseCall>(refused));
  EXPECT_EQ(std::get<RefuseCall>(refused).text, "Command plugin:window|close not allowed by ACL");
  EXPECT_TRUE(std::holds_alternative<ToDispatcher>(route_call(table, "peyla_devtools", "main", "main", platform)));
  auto tray = route_call(table, "plugin:tray|new", "main", "main", platform);
  ASSERT_TRUE(std::holds_alternative<FrameworkCommand>(tray));
  EXPECT_EQ(std::get<FrameworkCommand>(tray).group, "tray");
  EXPECT_EQ(std::get<FrameworkCommand>(tray).command, "new");
  EXPECT_EQ(group_not_found_text("tray"), "plugin tray not found");
  EXPECT_EQ(command_not_found_text("peyla_devtools"), "Command peyla_devtools not found");
}

TEST(SplitFrameworkKeyTest, SplitsAtTheBars) {
  struct Case {
    const char* key;
    std::optional<std::pair<std::string, std::string>> parts;
  };
  const Case cases[] = {
      {"plugin:app|version", std::pair{"app", "version"}},
      {"plugin:", std::pair{"", ""}},
      {"plugin:app", std::pair{"app", ""}},
      {"plugin:a|b|c", std::pair{"a", "b"}},
      {"tovik_window_ctl", std::nullopt},
      {"Plugin:app|name", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto split = split_framework_key(c.key);
    // The assertion ends the test on a mismatch, so `c.parts` is known to hold a value wherever
    // `split` does.
    ASSERT_EQ(split.has_value(), c.parts.has_value());
    if (split) {
      EXPECT_EQ(split->group, c.parts->first);
      EXPECT_EQ(split->command, c.parts->second);
    }
  }
}

TEST(RouteWithoutManifestTest, LocalPagesCallApplicationCommandsFreely) {
  // Unlike the fixture, this table leaves has_app_manifest at its default and has no rules. Local
  // pages still reach application commands, but framework keys and remote callers are refused.
  AccessTable empty;
  EXPECT_TRUE(std::holds_alternative<ToDispatcher>(route_call(empty, "anything", "main", "main", LocalCaller{})));
  EXPECT_TRUE(std::holds_alternative<RefuseCall>(route_call(empty, "plugin:app|name", "main", "main", LocalCaller{})));
  EXPECT_TRUE(std::holds_alternative<RefuseCall>(
      route_call(empty, "anything", "main", "main", *base::parse_url("https://app.tovik.ir/"))));
}

}  // namespace
}  // namespace framework
