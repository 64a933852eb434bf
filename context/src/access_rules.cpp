#include "context/access_rules.h"

#include "build_settings.h"
#include "context/app_permissions.h"
#include "context/core_permissions.h"
#include "unwrap_or_die.h"

namespace context {
namespace {

std::vector<base::GlobPattern> compile_labels(const std::vector<std::string>& sources) {
  std::vector<base::GlobPattern> patterns;
  patterns.reserve(sources.size());
  for (const std::string& source : sources) {
    patterns.push_back(
        unwrap_or_die(base::GlobPattern::compile(source), "window-label pattern \"" + source + "\""));
  }
  return patterns;
}

framework::AccessRule make_rule(framework::CallerContext caller, const AccessPatterns& patterns) {
  return framework::AccessRule{.scope = std::nullopt,
                               .window_labels = compile_labels(patterns.window_labels),
                               .webview_labels = {},
                               .context = std::move(caller)};
}

// Every rule compiles its own copies of the patterns, as the table is specified.
std::vector<framework::AccessRule> make_rules(const AccessPatterns& patterns) {
  std::vector<framework::AccessRule> rules;
  rules.reserve(patterns.remote_addresses.size() + 1);
  rules.push_back(make_rule(framework::LocalContext{}, patterns));
  for (const std::string& source : patterns.remote_addresses) {
    auto remote =
        unwrap_or_die(base::UrlPattern::compile(source), "remote address pattern \"" + source + "\"");
    rules.push_back(make_rule(std::move(remote), patterns));
  }
  return rules;
}

}  // namespace

AccessPatterns default_access_patterns() {
  return AccessPatterns{
      .remote_addresses = {std::string("https://") + build_settings::kPlatformHost,
                           std::string("https://") + build_settings::kSecondPlatformHost,
                           std::string("https://*.") + build_settings::kPlatformDomain},
      .window_labels = {"main", "tovik-battle-*", "private-*"},
  };
}

std::vector<std::string> access_command_keys() {
  std::vector<std::string> keys(app_commands().begin(), app_commands().end());
  for (const CoreGroup& group : core_groups()) {
    for (std::string_view command : group.default_commands) {
      keys.push_back("plugin:" + std::string(group.name()) + "|" + std::string(command));
    }
  }
  return keys;
}

framework::AccessTable build_access_table(const AccessPatterns& patterns) {
  framework::AccessTable table;
  for (std::string& key : access_command_keys())
    table.allowed.insert_or_assign(std::move(key), make_rules(patterns));
  table.has_app_manifest = true;
  return table;
}

}  // namespace context
