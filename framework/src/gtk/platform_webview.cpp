#include "gtk/platform_webview_impl.h"

namespace framework {
namespace {

// Web error status numbers the page-facing hooks speak.
enum WebErrorStatus : int {
  kUnknown = 0,
  kCertificateCommonNameIsIncorrect = 1,
  kCertificateExpired = 2,
  kCertificateRevoked = 4,
  kCertificateIsInvalid = 5,
  kServerUnreachable = 6,
  kTimeout = 7,
  kConnectionAborted = 9,
  kCannotConnect = 12,
  kHostNameNotResolved = 13,
  kOperationCanceled = 14,
};

}  // namespace

int web_error_status(const GError* error) {
  if (error == nullptr) return kUnknown;
  if (error->domain == G_RESOLVER_ERROR) return kHostNameNotResolved;
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) return kOperationCanceled;
  // A load that became a download, or was answered without content (204), ends with no
  // document of its own: the page shown stays, as when a newer load replaces one.
  if (g_error_matches(error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)) {
    return kOperationCanceled;
  }
  if (error->domain == G_IO_ERROR) {
    switch (error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED: return kCannotConnect;
      case G_IO_ERROR_TIMED_OUT: return kTimeout;
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return kServerUnreachable;
      case G_IO_ERROR_CONNECTION_CLOSED: return kConnectionAborted;
      case G_IO_ERROR_CANCELLED: return kOperationCanceled;
      default: return kUnknown;
    }
  }
  if (error->domain == G_TLS_ERROR) return kCertificateIsInvalid;
  return kUnknown;
}

int web_error_status(GTlsCertificateFlags errors) {
  if (errors & G_TLS_CERTIFICATE_BAD_IDENTITY) return kCertificateCommonNameIsIncorrect;
  if (errors & G_TLS_CERTIFICATE_EXPIRED) return kCertificateExpired;
  if (errors & G_TLS_CERTIFICATE_REVOKED) return kCertificateRevoked;
  return kCertificateIsInvalid;
}

PlatformWebViewImpl::PlatformWebViewImpl(WebKitWebView* view) : view_(view) {
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), this);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), this);
  g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(on_tls_failed), this);
}

void PlatformWebViewImpl::set_builtin_error_page_enabled(bool enabled) { builtin_error_page_ = enabled; }

void PlatformWebViewImpl::on_navigation_completed(std::function<void(const NavigationCompleted&)> handler) {
  handlers_.push_back(std::move(handler));
}

void PlatformWebViewImpl::navigate_to_string(const std::string& html) {
  const char* failing = failed_uri_.empty() ? webkit_web_view_get_uri(view_) : failed_uri_.c_str();
  webkit_web_view_load_alternate_html(view_, html.c_str(), failing != nullptr ? failing : "about:blank", nullptr);
}

void PlatformWebViewImpl::completed(bool success, int status, const char* uri) {
  const NavigationCompleted event{success, status, uri != nullptr ? uri : ""};
  for (const auto& handler : handlers_) handler(event);
}

void PlatformWebViewImpl::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
  auto* impl = static_cast<PlatformWebViewImpl*>(self);
  if (event == WEBKIT_LOAD_STARTED) impl->failed_ = false;
  // A failed load also finishes; it was reported when it failed.
  if (event == WEBKIT_LOAD_FINISHED && !impl->failed_) impl->completed(true, 0, webkit_web_view_get_uri(view));
}

gboolean PlatformWebViewImpl::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                                             gpointer self) {
  auto* impl = static_cast<PlatformWebViewImpl*>(self);
  if (impl->failed_) return !impl->builtin_error_page_;  // the TLS signal reported it already
  impl->failed_ = true;
  impl->failed_uri_ = uri != nullptr ? uri : "";
  impl->completed(false, web_error_status(error), uri);
  return !impl->builtin_error_page_;
}

gboolean PlatformWebViewImpl::on_tls_failed(WebKitWebView*, gchar* uri, GTlsCertificate*,
                                            GTlsCertificateFlags errors, gpointer self) {
  auto* impl = static_cast<PlatformWebViewImpl*>(self);
  impl->failed_ = true;
  impl->failed_uri_ = uri != nullptr ? uri : "";
  impl->completed(false, web_error_status(errors), uri);
  return !impl->builtin_error_page_;
}

}  // namespace framework
