#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/window.h"

namespace framework {

// The main-frame navigation hooks over one engine web view. User-interface thread only.
class PlatformWebViewImpl final : public PlatformWebView {
 public:
  explicit PlatformWebViewImpl(WebKitWebView* view);
  void set_builtin_error_page_enabled(bool enabled) override;
  void on_navigation_completed(std::function<void(const NavigationCompleted&)> handler) override;
  void navigate_to_string(const std::string& html) override;

 private:
  static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static gboolean on_load_failed(WebKitWebView* view, WebKitLoadEvent event, gchar* uri, GError* error,
                                 gpointer self);
  static gboolean on_tls_failed(WebKitWebView* view, gchar* uri, GTlsCertificate* certificate,
                                GTlsCertificateFlags errors, gpointer self);
  void completed(bool success, int status, const char* uri);

  WebKitWebView* view_;
  bool builtin_error_page_ = true;
  bool failed_ = false;
  std::string failed_uri_;
  std::vector<std::function<void(const NavigationCompleted&)>> handlers_;
};

// The web error status number of a load failure (13, 12, 7, certificate values, 0), or 14
// for a load that was cancelled or ended without a document (a download, a 204 answer).
int web_error_status(const GError* error);
int web_error_status(GTlsCertificateFlags errors);

}  // namespace framework
