/*
 * Answers web view requests for the application's own content from its assets, with a MIME type
 * chosen by the path's ending. An application without assets answers 404 to every path.
 */
#include <string>

#include "gtk/app_impl.h"
#include "gtk/scheme_response.h"

namespace framework {
namespace {

const char* mime_type_of(std::string_view path) {
  struct Kind {
    std::string_view extension;
    const char* mime;
  };
  static constexpr Kind kKinds[] = {
      {".html", "text/html"}, {".js", "text/javascript"}, {".mjs", "text/javascript"},
      {".css", "text/css"},   {".json", "application/json"}, {".svg", "image/svg+xml"},
      {".png", "image/png"},  {".ico", "image/x-icon"},   {".wasm", "application/wasm"},
  };
  for (const Kind& kind : kKinds) {
    // The whole ending must match, dot included, so "/data.json" is not taken for ".js" and the
    // order of the kinds does not matter.
    if (path.ends_with(kind.extension)) return kind.mime;
  }
  return "application/octet-stream";
}

void serve_content(WebKitURISchemeRequest* request, gpointer data) {
  auto* app = static_cast<App::Impl*>(data);
  std::string path = webkit_uri_scheme_request_get_path(request);
  // Only the root is mapped to the index page; a path such as "/docs/" is looked up as it stands.
  if (path.empty() || path == "/") path = "/index.html";
  std::optional<std::string> bytes;
  if (app->context.assets) bytes = app->context.assets->get(path);
  if (!bytes) {
    finish_scheme_request(request, 404, "text/plain", "not found", {});
    return;
  }
  finish_scheme_request(request, 200, mime_type_of(path), *std::move(bytes), {});
}

}  // namespace

void register_content_scheme(App::Impl& app) {
  // The scheme keeps a plain pointer to the application, which must outlive the requests served.
  WebKitSecurityManager* security = register_secure_scheme(app.web_context, kContentScheme, serve_content, &app);
  // A remote page may not frame or open the application's own content, which calls as local.
  webkit_security_manager_register_uri_scheme_as_display_isolated(security, std::string(kContentScheme).c_str());
}

}  // namespace framework
