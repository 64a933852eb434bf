/*
 * Checks the permission manifests made by make_app_manifest and add_core_manifests against fixed
 * counts, orders and names. Tests of the core groups start from full_manifest_table, which builds
 * a fresh table on every call, so a test may change its copy freely. expect_identifier_rule
 * compares each entry of one manifest with its key, and keys_of turns a map into a list whose
 * order can be compared. The totals are linked: 163 core commands yield 326 permissions, one allow
 * and one deny for each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "context/app_permissions.h"
#include "context/core_permissions.h"
#include "framework/app_context.h"

namespace context {
namespace {

using framework::ManifestTable;
using framework::PermissionEntry;
using framework::PermissionManifest;

// The keys come out in the map's own order, which is byte order for these manifests, so callers
// can index the result. They are copied, so the list outlives a temporary map passed in.
std::vector<std::string> keys_of(const auto& map) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  return keys;
}

ManifestTable full_manifest_table() {
  ManifestTable table;
  table.insert_or_assign(std::string(kAppManifestKey), make_app_manifest());
  add_core_manifests(table);
  return table;
}

// Every permission names exactly one command, by the identifier rule, with the
// optional fields absent rather than empty.
void expect_identifier_rule(const PermissionManifest& manifest) {
  for (const auto& [key, entry] : manifest.permissions) {
    SCOPED_TRACE(key);
    EXPECT_EQ(entry.identifier, key);
    EXPECT_EQ(key.find('_'), std::string::npos);
    const bool allow = key.starts_with("allow-");
    // A failed ASSERT leaves this helper only; the calling test goes on. Past this point a key
    // that is not an allow key must be a deny key, which the choice of lists below relies on.
    ASSERT_TRUE(allow || key.starts_with("deny-"));
    const std::vector<std::string>& named = allow ? entry.allowed_commands : entry.denied_commands;
    const std::vector<std::string>& other = allow ? entry.denied_commands : entry.allowed_commands;
    // Exactly one command must be present before named[0] is read.
    ASSERT_EQ(named.size(), 1u);
    EXPECT_TRUE(other.empty());
    // The key is rebuilt from the command: tovik_signin_forget_here becomes
    // tovik-signin-forget-here, and the prefix makes it allow-tovik-signin-forget-here.
    std::string expected = named[0];
    std::ranges::replace(expected, '_', '-');
    EXPECT_EQ(key, (allow ? "allow-" : "deny-") + expected);
    EXPECT_EQ(entry.description, std::nullopt);
    EXPECT_EQ(entry.allowed_scope_values, std::nullopt);
    EXPECT_EQ(entry.denied_scope_values, std::nullopt);
    EXPECT_EQ(entry.platforms, std::nullopt);
    EXPECT_EQ(entry.version, std::nullopt);
  }
}

TEST(AppManifestTest, HoldsFortyPermissionsAndNoSets) {
  PermissionManifest manifest = make_app_manifest();
  // Twenty application commands, each with an allow and a deny permission.
  EXPECT_EQ(manifest.permissions.size(), 40u);
  EXPECT_FALSE(manifest.default_set.has_value());
  EXPECT_TRUE(manifest.permission_sets.empty());
  EXPECT_FALSE(manifest.global_scope.has_value());
  expect_identifier_rule(manifest);
}

TEST(AppManifestTest, EveryAllowKeyComesBeforeEveryDenyKey) {
  std::vector<std::string> keys = keys_of(make_app_manifest().permissions);
  // Guards the fixed indexes below. Since "allow-" sorts before "deny-", the allow keys fill 0 to
  // 19 and the deny keys 20 to 39.
  ASSERT_EQ(keys.size(), 40u);
  EXPECT_EQ(keys.front(), "allow-peyla-devtools");
  EXPECT_EQ(keys[19], "allow-tts-stop");
  EXPECT_EQ(keys[20], "deny-peyla-devtools");
  EXPECT_EQ(keys.back(), "deny-tts-stop");
}

TEST(AppManifestTest, CommandsAreTwentyInByteOrder) {
  std::span<const std::string_view> commands = app_commands();
  EXPECT_EQ(commands.size(), 20u);
  EXPECT_TRUE(std::ranges::is_sorted(commands));
  // is_sorted accepts equal neighbours, so a repeated command shows up only here, as a set smaller
  // than the list.
  EXPECT_EQ(std::set(commands.begin(), commands.end()).size(), commands.size());
}

TEST(AppManifestTest, LooksUpByHyphenatedIdentifierOnly) {
  PermissionManifest manifest = make_app_manifest();
  auto found = manifest.permissions.find("allow-tovik-signin-forget-here");
  // Stops the test before a missing entry is dereferenced through the end iterator.
  ASSERT_NE(found, manifest.permissions.end());
  EXPECT_EQ(found->second.allowed_commands, std::vector<std::string>{"tovik_signin_forget_here"});
  EXPECT_TRUE(found->second.denied_commands.empty());
  // Lookup is by exact key, so neither the command's own spelling nor a mix of hyphens and
  // underscores finds the entry.
  EXPECT_FALSE(manifest.permissions.contains("allow-tovik_signin_forget_here"));
  EXPECT_FALSE(manifest.permissions.contains("allow-tovik-signin_forget_here"));
}

TEST(ManifestTableTest, HoldsElevenManifestsInKeyOrder) {
  // The application key comes first because '_' is a lower byte than 'c', and "core" precedes
  // "core:app" because a prefix sorts before its extensions.
  EXPECT_EQ(
      keys_of(full_manifest_table()),
      (std::vector<std::string>{"__app-acl__", "core", "core:app", "core:event", "core:image", "core:menu",
                                "core:path", "core:resources", "core:tray", "core:webview", "core:window"}));
}

TEST(CoreCatalogueTest, UmbrellaGathersTheNineDefaultSetsInOrder) {
  ManifestTable table = full_manifest_table();
  // Refers into the table, which therefore has to be a named local rather than a temporary.
  const PermissionManifest& core = table.at("core");
  EXPECT_TRUE(core.permissions.empty());
  EXPECT_TRUE(core.permission_sets.empty());
  EXPECT_FALSE(core.global_scope.has_value());
  ASSERT_TRUE(core.default_set.has_value());
  // This compares a vector, so the order is the one given when the set was made, not byte order:
  // path comes before event and app.
  EXPECT_EQ(core.default_set->permissions,
            (std::vector<std::string>{"core:path:default", "core:event:default", "core:window:default",
                                      "core:webview:default", "core:app:default", "core:image:default",
                                      "core:resources:default", "core:menu:default", "core:tray:default"}));
}

TEST(CoreCatalogueTest, GroupsHaveTheirCountsAndFollowTheIdentifierRule) {
  struct Case {
    std::string_view key;
    std::size_t permissions;
    std::size_t defaults;
  };
  // The first number counts allow and deny permissions together, the second the members of the
  // default set. For core:event, 8 means four commands, all of them in the set of 4.
  const Case cases[] = {
      {"core:app", 30, 8},   {"core:event", 8, 4},    {"core:image", 10, 5},
      {"core:menu", 44, 22}, {"core:path", 16, 8},    {"core:resources", 2, 1},
      {"core:tray", 24, 12}, {"core:webview", 36, 4}, {"core:window", 156, 28},
  };
  ManifestTable table = full_manifest_table();
  std::size_t permissions = 0, defaults = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const PermissionManifest& manifest = table.at(std::string(c.key));
    EXPECT_EQ(manifest.permissions.size(), c.permissions);
    // The lines below dereference default_set, so the test ends here if it is absent.
    ASSERT_TRUE(manifest.default_set.has_value());
    EXPECT_EQ(manifest.default_set->identifier, "default");
    EXPECT_EQ(manifest.default_set->description, "");
    EXPECT_EQ(manifest.default_set->permissions.size(), c.defaults);
    EXPECT_TRUE(manifest.permission_sets.empty());
    // The default set lives in its own field and is not listed a second time under its identifier.
    EXPECT_FALSE(manifest.permission_sets.contains("default"));
    EXPECT_FALSE(manifest.global_scope.has_value());
    expect_identifier_rule(manifest);
    for (const std::string& member : manifest.default_set->permissions) {
      SCOPED_TRACE(member);
      // Members are bare identifiers that must exist in the same manifest, unlike the umbrella's
      // references, which carry a group key such as "core:path:default".
      EXPECT_TRUE(member.starts_with("allow-"));
      EXPECT_TRUE(manifest.permissions.contains(member));
    }
    permissions += manifest.permissions.size();
    defaults += manifest.default_set->permissions.size();
  }
  // The sums tie the table above to the whole catalogue, so a changed group needs both its row and
  // these totals updated.
  EXPECT_EQ(permissions, 326u);
  EXPECT_EQ(defaults, 92u);
}

TEST(CoreCatalogueTest, GroupCommandsAreInByteOrderWithoutRepeats) {
  std::size_t commands = 0;
  for (const CoreGroup& group : core_groups()) {
    SCOPED_TRACE(group.key);
    EXPECT_TRUE(std::ranges::is_sorted(group.commands));
    EXPECT_EQ(std::set(group.commands.begin(), group.commands.end()).size(), group.commands.size());
    // Default commands are checked for repeats but not for sorting, because default sets keep an
    // order of their own.
    EXPECT_EQ(std::set(group.default_commands.begin(), group.default_commands.end()).size(),
              group.default_commands.size());
    commands += group.commands.size();
  }
  EXPECT_EQ(commands, 163u);
}

TEST(CoreCatalogueTest, ResourcesHoldsCloseAlone) {
  const ManifestTable table = full_manifest_table();
  const PermissionManifest& resources = table.at("core:resources");
  EXPECT_EQ(keys_of(resources.permissions), (std::vector<std::string>{"allow-close", "deny-close"}));
  EXPECT_EQ(resources.default_set->permissions, std::vector<std::string>{"allow-close"});
}

TEST(CoreCatalogueTest, EventIteratesAllowsThenDenies) {
  // The temporary table lives until the end of the full expression, long enough for keys_of to
  // copy the keys.
  EXPECT_EQ(keys_of(full_manifest_table().at("core:event").permissions),
            (std::vector<std::string>{"allow-emit", "allow-emit-to", "allow-listen", "allow-unlisten",
                                      "deny-emit", "deny-emit-to", "deny-listen", "deny-unlisten"}));
}

TEST(CoreCatalogueTest, DenyPermissionDeniesOneCommandAndAllowsNothing) {
  const ManifestTable table = full_manifest_table();
  const PermissionManifest& menu = table.at("core:menu");
  // Fields left unset stay empty or absent, and the defaulted comparison covers them all, so a
  // stray allowed command or a present but empty optional would fail.
  PermissionEntry expected;
  expected.identifier = "deny-set-as-windows-menu-for-nsapp";
  expected.denied_commands = {"set_as_windows_menu_for_nsapp"};
  EXPECT_EQ(menu.permissions.at("deny-set-as-windows-menu-for-nsapp"), expected);
}

TEST(CoreCatalogueTest, DefaultSetsKeepTheirMemberOrder) {
  ManifestTable table = full_manifest_table();
  const auto& path = table.at("core:path").default_set->permissions;
  // Sorted members would put allow-is-absolute ahead of allow-resolve-directory, so these two
  // lines fail if the set is ever sorted.
  EXPECT_EQ(path.front(), "allow-resolve-directory");
  EXPECT_EQ(path.back(), "allow-is-absolute");
  const auto& app = table.at("core:app").default_set->permissions;
  EXPECT_EQ(app[0], "allow-version");
  EXPECT_EQ(app[1], "allow-name");
  // Taking the name from the framework's constant keeps the test in step with it;
  // "toolkit_version" gives "allow-toolkit-version".
  std::string version_command(framework::kFrameworkVersionCommand);
  std::ranges::replace(version_command, '_', '-');
  EXPECT_EQ(app[2], "allow-" + version_command);
}

TEST(CoreCatalogueTest, SomeCommandsHavePermissionsButNoSet) {
  struct Case {
    std::string_view key, in_set, outside_set;
  };
  // Each row pairs a member of the group's default set with a permission that exists in the
  // manifest but stays out of that set.
  const Case cases[] = {
      {"core:webview", "allow-get-all-webviews", "allow-set-webview-zoom"},
      {"core:window", "allow-internal-toggle-maximize", "allow-toggle-maximize"},
      {"core:window", "allow-is-maximized", "allow-maximize"},
      {"core:app", "allow-version", "allow-app-hide"},
  };
  ManifestTable table = full_manifest_table();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outside_set);
    const PermissionManifest& manifest = table.at(std::string(c.key));
    const auto& members = manifest.default_set->permissions;
    EXPECT_TRUE(manifest.permissions.contains(std::string(c.outside_set)));
    // Counting whole strings also catches a repeated member, and allow-internal-toggle-maximize
    // does not count as allow-toggle-maximize.
    EXPECT_EQ(std::ranges::count(members, c.in_set), 1);
    EXPECT_EQ(std::ranges::count(members, c.outside_set), 0);
  }
}

TEST(CoreCatalogueTest, InsertingAgainReplacesRatherThanAdds) {
  ManifestTable table = full_manifest_table();
  // Emptying one group makes the second call observable: an insert that skipped existing keys
  // would leave 0 permissions here instead of 8.
  table.at("core:event").permissions.clear();
  add_core_manifests(table);
  EXPECT_EQ(table.size(), 11u);
  EXPECT_EQ(table.at("core:event").permissions.size(), 8u);
  // Comparing whole tables also shows that the application manifest and the other groups came
  // through unchanged.
  EXPECT_EQ(table, full_manifest_table());
}

}  // namespace
}  // namespace context
