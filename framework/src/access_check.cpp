/*
 * Decides which access rules let a page call a command. lookup_grants tries the deny rules of the
 * key first, then collects the fitting allow rules; both passes use rule_grants, which needs the
 * caller's context and a label to fit.
 */
#include <algorithm>

#include "framework/access_table.h"

namespace framework {
namespace {

// Local rules fit only local callers, and address patterns only remote ones, so a remote page
// never gains from a local rule.
bool context_fits(const CallerContext& context, const Caller& caller) {
  if (std::holds_alternative<LocalContext>(context)) return std::holds_alternative<LocalCaller>(caller);
  const auto* address = std::get_if<base::Url>(&caller);
  return address != nullptr && std::get<base::UrlPattern>(context).matches(*address);
}

// False for an empty list, so a rule without any label patterns fits no call.
bool any_matches(const std::vector<base::GlobPattern>& patterns, std::string_view label) {
  return std::ranges::any_of(patterns, [&](const base::GlobPattern& p) { return p.matches(label); });
}

// One matching label is enough: a window pattern covers whatever web view in that window makes the
// call.
bool labels_fit(const AccessRule& rule, std::string_view window_label, std::string_view webview_label) {
  return any_matches(rule.webview_labels, webview_label) || any_matches(rule.window_labels, window_label);
}

bool rule_grants(const AccessRule& rule, std::string_view window_label, std::string_view webview_label,
                 const Caller& caller) {
  return context_fits(rule.context, caller) && labels_fit(rule, window_label, webview_label);
}

}  // namespace

std::vector<const AccessRule*> lookup_grants(const AccessTable& table, std::string_view key,
                                             std::string_view window_label,
                                             std::string_view webview_label,
                                             const Caller& caller) {
  // A fitting deny rule refuses the call whatever the allowed map holds.
  if (auto denied = table.denied.find(key); denied != table.denied.end()) {
    for (const AccessRule& rule : denied->second) {
      if (rule_grants(rule, window_label, webview_label, caller)) return {};
    }
  }
  std::vector<const AccessRule*> grants;
  auto allowed = table.allowed.find(key);
  if (allowed == table.allowed.end()) return grants;
  for (const AccessRule& rule : allowed->second) {
    // The pointers refer into the table's own list, so they last only while that list is left
    // unchanged.
    if (rule_grants(rule, window_label, webview_label, caller)) grants.push_back(&rule);
  }
  return grants;
}

}  // namespace framework
