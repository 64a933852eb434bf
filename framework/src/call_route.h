#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/access_table.h"

namespace framework {

// A framework command key "plugin:<group>|<command>" split into its parts.
struct FrameworkCommand {
  std::string group;
  std::string command;
};

// Nothing when `key` names an application command.
std::optional<FrameworkCommand> split_framework_key(std::string_view key);

struct RefuseCall {
  std::string text;
};
struct ToDispatcher {};
using CallRoute = std::variant<RefuseCall, ToDispatcher, FrameworkCommand>;

// Where a page call goes once its key and caller are known: refused by the table,
// to the application's dispatcher, or to a framework group.
CallRoute route_call(const AccessTable& table, std::string_view key, std::string_view window_label,
                     std::string_view webview_label, const Caller& caller);

std::string not_allowed_text(std::string_view key);
std::string command_not_found_text(std::string_view command);
std::string group_not_found_text(std::string_view group);

}  // namespace framework
