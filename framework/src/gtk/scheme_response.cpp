#include "gtk/scheme_response.h"

namespace framework {

WebKitSecurityManager* register_secure_scheme(WebKitWebContext* context, std::string_view scheme,
                                              WebKitURISchemeRequestCallback handler, gpointer data) {
  const std::string name(scheme);
  webkit_web_context_register_uri_scheme(context, name.c_str(), handler, data, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Without this an https page's fetch of the scheme is blocked as mixed content.
  webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
  return security;
}

void finish_scheme_request(WebKitURISchemeRequest* request, int status, const char* mime, std::string body,
                           const HeaderList& headers) {
  GBytes* bytes = g_bytes_new(body.data(), body.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, static_cast<gint64>(body.size()));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
  webkit_uri_scheme_response_set_content_type(response, mime);
  if (!headers.empty()) {
    SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : headers) soup_message_headers_append(soup_headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, soup_headers);
  }
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace framework
