#include "main/own_page.h"

#include "base/url.h"
#include "main/panel_address.h"
#include "main/panel_host.h"

bool is_own_page_call(std::string_view webview_label, const framework::Caller& caller,
                      std::string_view current_address) {
  const auto panel = base::parse_url(panel_address);
  if (!panel) return false;
  const auto* caller_address = std::get_if<base::Url>(&caller);
  if (caller_address == nullptr || !is_on_panel_host(*caller_address, *panel)) return false;
  const auto current = base::parse_url(current_address);
  return current && is_on_panel_host(*current, *panel) && webview_label == "main";
}

bool is_own_page(const framework::Invocation& call) {
  const framework::WebView webview = call.webview();
  const auto address = webview.url();
  return address && is_own_page_call(webview.label(), call.caller(), *address);
}
