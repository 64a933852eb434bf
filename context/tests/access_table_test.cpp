#include <gtest/gtest.h>

#include <set>

#include "build_settings.h"
#include "context/access_rules.h"
#include "context/app_permissions.h"
#include "context/core_permissions.h"
#include "framework/app_context.h"

namespace context {
namespace {

using framework::AccessRule;
using framework::AccessTable;

std::string address_on(std::string_view host, std::string_view rest = "/") {
  return "https://" + std::string(host) + std::string(rest);
}

class AccessTableTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { table_ = new AccessTable(build_access_table()); }
  static void TearDownTestSuite() {
    delete table_;
    table_ = nullptr;
  }

  // The 1-based numbers of the rules that grant the call, in list order.
  static std::vector<int> granting_rules(std::string_view key, std::string_view window_label,
                                         const framework::Caller& caller) {
    const std::vector<AccessRule>& rules = table_->allowed.at(std::string(key));
    std::vector<int> numbers;
    for (const AccessRule* rule : framework::lookup_grants(*table_, key, window_label, window_label, caller))
      numbers.push_back(static_cast<int>(rule - rules.data()) + 1);
    return numbers;
  }

  static framework::Caller remote(std::string_view address) {
    auto url = base::parse_url(address);
    if (url) return *url;
    ADD_FAILURE() << address << ": " << url.error();
    return base::Url{};
  }

  static AccessTable* table_;
};

AccessTable* AccessTableTest::table_ = nullptr;

TEST_F(AccessTableTest, Holds112EntriesFromPeylaDevtoolsToTtsStop) {
  ASSERT_EQ(table_->allowed.size(), 112u);
  EXPECT_EQ(table_->allowed.begin()->first, "peyla_devtools");
  EXPECT_EQ(table_->allowed.rbegin()->first, "tts_stop");
  EXPECT_TRUE(table_->denied.empty());
  EXPECT_TRUE(table_->command_scopes.empty());
  EXPECT_TRUE(table_->global_scopes.empty());
  EXPECT_TRUE(table_->has_app_manifest);
}

TEST_F(AccessTableTest, EveryEntryHasTheFourRulesInOrder) {
  const AccessPatterns patterns = default_access_patterns();
  const std::vector<std::string> remote_sources = {
      address_on(build_settings::kPlatformHost, ""), address_on(build_settings::kSecondPlatformHost, ""),
      "https://*." + std::string(build_settings::kPlatformDomain)};
  EXPECT_EQ(patterns.remote_addresses, remote_sources);
  for (const auto& [key, rules] : table_->allowed) {
    SCOPED_TRACE(key);
    ASSERT_EQ(rules.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<framework::LocalContext>(rules[0].context));
    for (std::size_t i = 0; i < rules.size(); ++i) {
      const AccessRule& rule = rules[i];
      EXPECT_FALSE(rule.scope.has_value());
      EXPECT_TRUE(rule.webview_labels.empty());
      ASSERT_EQ(rule.window_labels.size(), 3u);
      EXPECT_EQ(rule.window_labels[0].source(), "main");
      EXPECT_EQ(rule.window_labels[1].source(), "tovik-battle-*");
      EXPECT_EQ(rule.window_labels[2].source(), "private-*");
      if (i == 0) continue;
      const auto* pattern = std::get_if<base::UrlPattern>(&rule.context);
      ASSERT_NE(pattern, nullptr);
      EXPECT_EQ(pattern->source(), remote_sources[i - 1]);
    }
  }
}

// The table is the resolved form of the manifests: the application's allow
// permissions and everything the umbrella's default set reaches.
TEST_F(AccessTableTest, KeysAreExactlyWhatTheDefaultSetsAllow) {
  framework::ManifestTable manifests;
  manifests.insert_or_assign(std::string(kAppManifestKey), make_app_manifest());
  add_core_manifests(manifests);
  std::set<std::string> expected;
  for (const auto& [id, entry] : manifests.at(std::string(kAppManifestKey)).permissions)
    expected.insert(entry.allowed_commands.begin(), entry.allowed_commands.end());
  for (const std::string& reference : manifests.at("core").default_set->permissions) {
    std::string manifest_key = reference.substr(0, reference.rfind(':'));
    const framework::PermissionManifest& group = manifests.at(manifest_key);
    std::string group_name = manifest_key.substr(manifest_key.find(':') + 1);
    for (const std::string& member : group.default_set->permissions) {
      for (const std::string& command : group.permissions.at(member).allowed_commands)
        expected.insert("plugin:" + group_name + "|" + command);
    }
  }
  std::set<std::string> keys;
  for (const auto& [key, rules] : table_->allowed) keys.insert(key);
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(keys.size(), 112u);
}

TEST_F(AccessTableTest, KeySpotChecks) {
  const std::string_view present[] = {"tovik_update_chunk",
                                      "peyla_set_options",
                                      "plugin:window|theme",
                                      "plugin:window|internal_toggle_maximize",
                                      "plugin:tray|new",
                                      "plugin:resources|close",
                                      "plugin:webview|internal_toggle_devtools"};
  const std::string_view absent[] = {"plugin:window|close",
                                     "plugin:window|toggle_maximize",
                                     "plugin:webview|set_webview_zoom",
                                     "plugin:app|app_hide",
                                     "TOVIK_WINDOW_CTL",
                                     "tovik_window_ctl ",
                                     "window|theme",
                                     "plugin:core:window|theme"};
  for (std::string_view key : present) EXPECT_TRUE(table_->allowed.contains(key)) << key;
  for (std::string_view key : absent) EXPECT_FALSE(table_->allowed.contains(key)) << key;
  EXPECT_TRUE(table_->allowed.contains("plugin:app|" + std::string(framework::kFrameworkVersionCommand)));
}

TEST_F(AccessTableTest, DecidesRemoteCallsByAddress) {
  const std::string host = build_settings::kPlatformHost;
  const std::string second = build_settings::kSecondPlatformHost;
  const std::string domain = build_settings::kPlatformDomain;
  struct Case {
    std::string address;
    std::vector<int> rules;
  };
  const Case cases[] = {
      {address_on(host, "/app/sanevo?standalone=1&sv=1.0.0.2#top"), {2, 4}},
      {address_on(host + ":443", "/x"), {2, 4}},
      {address_on(host + ":8443", "/"), {}},
      {"http://" + host + "/", {}},
      {address_on(second, "/any/path"), {3, 4}},
      {address_on("games." + domain), {4}},
      {address_on("a.b." + domain), {4}},
      {address_on(domain), {}},
      {address_on("evil" + domain), {}},
      {address_on(host + ".example.com"), {}},
      {"https://user:pw@" + host + "/", {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(granting_rules("tovik_update_chunk", "main", remote(c.address)), c.rules);
  }
}

TEST_F(AccessTableTest, DecidesByWindowLabelWholeAndCaseSensitive) {
  const std::pair<std::string_view, bool> cases[] = {
      {"main", true},
      {"tovik-battle-", true},
      {"tovik-battle-7", true},
      {"private-", true},
      {"private-x", true},
      {"tovik-game", false},
      {"Main", false},
      {"mainx", false},
      {"tovik-battle", false},
      {"private", false},
      {"", false},
      {"xmain", false},
  };
  const framework::Caller page = remote(address_on(build_settings::kPlatformHost, "/app/sanevo"));
  for (const auto& [label, granted] : cases) {
    SCOPED_TRACE(label);
    EXPECT_EQ(granting_rules("tovik_update_chunk", label, page).empty(), !granted);
    EXPECT_EQ(granting_rules("tovik_update_chunk", label, framework::LocalCaller{}).empty(), !granted);
  }
}

TEST_F(AccessTableTest, LocalPagesFitOnlyTheLocalRule) {
  EXPECT_EQ(granting_rules("plugin:event|listen", "main", framework::LocalCaller{}), std::vector<int>{1});
  for (const auto& [key, rules] : table_->allowed) {
    SCOPED_TRACE(key);
    EXPECT_EQ(framework::lookup_grants(*table_, key, "main", "main", framework::LocalCaller{}).size(), 1u);
  }
}

TEST_F(AccessTableTest, KeysOutsideTheTableGrantNothing) {
  const framework::Caller page = remote(address_on(build_settings::kPlatformHost));
  for (std::string_view key : {"plugin:window|close", "TOVIK_WINDOW_CTL", "tovik_window_ctl ", "unknown"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(framework::lookup_grants(*table_, key, "main", "main", page).empty());
    EXPECT_TRUE(framework::lookup_grants(*table_, key, "main", "main", framework::LocalCaller{}).empty());
  }
}

TEST(AccessTableDeathTest, BrokenPatternEndsTheBuildWithItsMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  AccessPatterns broken_remote = default_access_patterns();
  broken_remote.remote_addresses[1] = "https://web.tovik.ir/:id";
  EXPECT_DEATH(build_access_table(broken_remote),
               "called `Result::unwrap\\(\\)` on an `Err` value: remote address pattern "
               "\"https://web\\.tovik\\.ir/:id\": .+");
  AccessPatterns broken_label = default_access_patterns();
  broken_label.window_labels[2] = "private-[";
  EXPECT_DEATH(build_access_table(broken_label),
               "called `Result::unwrap\\(\\)` on an `Err` value: window-label pattern \"private-\\[\": .+");
}

}  // namespace
}  // namespace context
