#include <algorithm>
#include <cstring>
#include <string>

#include "gtk/page_call.h"
#include "gtk/scheme_response.h"
#include "json_body.h"
#include "page_scripts.h"

namespace framework {
namespace {

// Holds a request until its call is settled, possibly from another thread; the engine's
// object is released on the user-interface thread only.
struct PendingRequest {
  explicit PendingRequest(WebKitURISchemeRequest* r) : request(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(r))) {}
  ~PendingRequest() { g_object_unref(request); }
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;
  WebKitURISchemeRequest* request;
};

HeaderList cors_headers(const std::string& origin) { return {{"Access-Control-Allow-Origin", origin}}; }

void answer(WebKitURISchemeRequest* request, const std::string& origin, const CommandResult& result) {
  if (result) {
    finish_scheme_request(request, 200, "application/json",
                          result->dump(-1, ' ', false, Json::error_handler_t::replace), cors_headers(origin));
  } else {
    finish_scheme_request(request, 400, "application/json", Json(result.error()).dump(-1, ' ', false,
                          Json::error_handler_t::replace), cors_headers(origin));
  }
}

void turn_away(WebKitURISchemeRequest* request, const std::string& origin, const std::string& why) {
  answer(request, origin, std::unexpected("malformed call: " + why));
}

std::string header(SoupMessageHeaders* headers, const char* name) {
  const char* value = headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
  return value != nullptr ? value : "";
}

std::optional<std::string> read_body(WebKitURISchemeRequest* request) {
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  std::string body;
  if (stream == nullptr) return body;
  // Read straight into the text, in steps that grow with it.
  std::size_t filled = 0;
  bool failed = false;
  while (true) {
    body.resize(std::max<std::size_t>(filled * 2, 64 * 1024));
    GError* error = nullptr;
    gsize got = 0;
    if (!g_input_stream_read_all(stream, body.data() + filled, body.size() - filled, &got, nullptr, &error)) {
      g_error_free(error);
      failed = true;
      break;
    }
    filled += got;
    if (filled < body.size()) break;
  }
  g_object_unref(stream);
  if (failed) return std::nullopt;
  body.resize(filled);
  return body;
}

std::optional<std::string> command_of(WebKitURISchemeRequest* request) {
  const char* path = webkit_uri_scheme_request_get_path(request);
  if (path == nullptr || path[0] != '/' || path[1] == '\0') return std::nullopt;
  gchar* decoded = g_uri_unescape_string(path + 1, nullptr);
  if (decoded == nullptr) return std::nullopt;
  std::string command = decoded;
  g_free(decoded);
  return command;
}

std::expected<InvokeBody, std::string> body_of(const std::string& content_type, std::string bytes) {
  if (content_type.starts_with("application/octet-stream")) {
    return InvokeBody(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
  }
  if (bytes.empty()) return InvokeBody(Json::object());
  auto json = parse_json_body(bytes);
  if (!json) return std::unexpected(json.error());
  return InvokeBody(*std::move(json));
}

// The engine sets Origin; a page cannot. "null" is a sandboxed frame's opaque origin.
std::optional<CallerOrigin> caller_of(const std::string& origin) {
  if (origin.empty()) return std::nullopt;
  if (origin == kContentOrigin) return CallerOrigin(LocalCaller{});
  if (origin == "null") return CallerOrigin(OpaqueCaller{});
  auto url = base::parse_url(origin);
  if (!url) return CallerOrigin(OpaqueCaller{});
  return CallerOrigin(*std::move(url));
}

void receive_call(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<App::Impl*>(data);
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const std::string origin = header(headers, "Origin");
  auto caller = caller_of(origin);
  if (!caller) {
    // Requests without an Origin (no-cors fetches, images) are not page calls.
    finish_scheme_request(request, 403, "text/plain", "", {});
    return;
  }
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  auto command = command_of(request);
  if (method == nullptr || std::strcmp(method, "POST") != 0 || !command) {
    turn_away(request, origin, "not a page call");
    return;
  }
  auto bytes = read_body(request);
  if (!bytes) {
    turn_away(request, origin, "unreadable body");
    return;
  }
  auto body = body_of(header(headers, "Content-Type"), *std::move(bytes));
  if (!body) {
    turn_away(request, origin, body.error());
    return;
  }
  auto window = app.find_window(webkit_uri_scheme_request_get_web_view(request));
  if (!window) {
    turn_away(request, origin, "unknown web view");
    return;
  }
  auto pending = std::make_shared<PendingRequest>(request);
  handle_page_call(app, PageCall{
      *std::move(command), *std::move(body), header(headers, std::string(kInvokeKeyHeader).c_str()),
      header(headers, std::string(kCallIdHeader).c_str()), *std::move(caller), std::move(window),
      [pending, origin](CommandResult result) mutable {
        // Whichever thread settles the call, the request is let go on the user-interface thread.
        run_on_ui_thread_without_waiting([pending = std::move(pending), origin, result = std::move(result)] {
          answer(pending->request, origin, result);
        });
      },
      [pending, origin] { finish_scheme_request(pending->request, 204, "text/plain", "", cors_headers(origin)); }});
}

}  // namespace

void register_channel_scheme(App::Impl& app) {
  register_secure_scheme(app.web_context, kChannelScheme, receive_call, &app);
}

}  // namespace framework
