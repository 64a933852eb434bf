/*
 * Decides where a page call goes, from its key, its caller and the access table, and words the
 * texts for calls that fail. Only the key's prefix tells a framework command from an application
 * one.
 */
#include "call_route.h"

namespace framework {

// "plugin:event|listen" gives group "event" and command "listen"; "plugin:event" gives an empty
// command, and anything from a second bar on is dropped.
std::optional<FrameworkCommand> split_framework_key(std::string_view key) {
  constexpr std::string_view kPrefix = "plugin:";
  if (!key.starts_with(kPrefix)) return std::nullopt;
  std::string_view rest = key.substr(kPrefix.size());
  const auto bar = rest.find('|');
  if (bar == std::string_view::npos) return FrameworkCommand{std::string(rest), ""};
  std::string_view command = rest.substr(bar + 1);
  command = command.substr(0, command.find('|'));
  return FrameworkCommand{std::string(rest.substr(0, bar)), std::string(command)};
}

CallRoute route_call(const AccessTable& table, std::string_view key, std::string_view window_label,
                     std::string_view webview_label, const Caller& caller) {
  auto framework_command = split_framework_key(key);
  // Without an application manifest, the application's own pages need no grant for its commands.
  if (!table.has_app_manifest && !framework_command && std::holds_alternative<LocalCaller>(caller)) {
    return ToDispatcher{};
  }
  // This comes before the split key is used, so a framework command needs a grant even from a
  // local caller.
  if (lookup_grants(table, key, window_label, webview_label, caller).empty()) {
    return RefuseCall{not_allowed_text(key)};
  }
  if (framework_command) return *std::move(framework_command);
  return ToDispatcher{};
}

std::string not_allowed_text(std::string_view key) { return "Command " + std::string(key) + " not allowed by ACL"; }
std::string command_not_found_text(std::string_view command) { return "Command " + std::string(command) + " not found"; }
std::string group_not_found_text(std::string_view group) { return "plugin " + std::string(group) + " not found"; }

}  // namespace framework
