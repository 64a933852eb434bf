#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/glob.h"
#include "base/url.h"
#include "base/url_pattern.h"

namespace framework {

struct LocalCaller {};
// Who made a page call: the system's own content, or a remote page with its address.
using Caller = std::variant<LocalCaller, base::Url>;

struct LocalContext {};
// A rule's caller context: local, or a compiled remote address pattern.
using CallerContext = std::variant<LocalContext, base::UrlPattern>;

struct AccessRule {
  std::optional<std::uint64_t> scope;
  std::vector<base::GlobPattern> window_labels;
  std::vector<base::GlobPattern> webview_labels;
  CallerContext context;
};

// Which page may call which command. Keys are application command names, or
// "plugin:" + group + "|" + command for the framework's own groups.
struct AccessTable {
  std::map<std::string, std::vector<AccessRule>, std::less<>> allowed;
  std::map<std::string, std::vector<AccessRule>, std::less<>> denied;
  // Scope stores; this system has none, and nothing reads them.
  std::map<std::uint64_t, nlohmann::json> command_scopes;
  std::map<std::string, nlohmann::json> global_scopes;
  bool has_app_manifest = false;
};

// The rules of `key`'s entry that grant a call from `caller` in the web view
// `webview_label` held by the window `window_label`, in list order; empty when none does.
std::vector<const AccessRule*> lookup_grants(const AccessTable& table, std::string_view key,
                                             std::string_view window_label,
                                             std::string_view webview_label,
                                             const Caller& caller);

}  // namespace framework
