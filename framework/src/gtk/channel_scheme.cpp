#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "gtk/bulk_memory.h"
#include "gtk/page_call.h"
#include "gtk/scheme_response.h"
#include "json_body.h"
#include "page_scripts.h"

namespace framework {
namespace {

// The largest body a call may have; a larger one is refused without being read further.
constexpr std::size_t kMaxBody = 64 * 1024 * 1024;
constexpr std::size_t kFirstRead = 64 * 1024;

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
  const Json& value = result ? *result : Json(result.error());
  finish_scheme_request(request, result ? 200 : 400, "application/json",
                        value.dump(-1, ' ', false, Json::error_handler_t::replace), cors_headers(origin));
}

void turn_away(WebKitURISchemeRequest* request, const std::string& origin, const std::string& why) {
  answer(request, origin, std::unexpected("malformed call: " + why));
}

std::string header(SoupMessageHeaders* headers, std::string_view name) {
  const std::string wanted(name);
  const char* value = headers != nullptr ? soup_message_headers_get_one(headers, wanted.c_str()) : nullptr;
  return value != nullptr ? value : "";
}

// A body read straight into memory that is never zero-filled. The engine does not pass the
// body's length on; the relay's size hint, where it is right, lets the first block fit, and
// the block grows geometrically where it is not.
struct BodyBuffer {
  struct Free {
    void operator()(char* bytes) const { std::free(bytes); }
  };
  std::unique_ptr<char, Free> bytes;
  std::size_t size = 0;
};

std::expected<BodyBuffer, std::string> read_all(GInputStream* stream, std::size_t size_hint) {
  BodyBuffer body;
  std::size_t capacity = 0;
  while (true) {
    if (body.size == capacity) {
      if (capacity > kMaxBody) return std::unexpected(std::string("arguments are larger than 64 MiB"));
      // One byte beyond the hint or the limit leaves room to see the end of the body, or to
      // tell a body of exactly the limit from a larger one.
      const std::size_t first = std::max(kFirstRead, std::min(size_hint, kMaxBody) + 1);
      capacity = capacity == 0 ? first : std::min(capacity * 2, kMaxBody + 1);
      void* grown = std::realloc(body.bytes.get(), capacity);
      if (grown == nullptr) return std::unexpected(std::string("arguments do not fit in memory"));
      static_cast<void>(body.bytes.release());
      body.bytes.reset(static_cast<char*>(grown));
    }
    GError* error = nullptr;
    const gssize got = g_input_stream_read(stream, body.bytes.get() + body.size, capacity - body.size, nullptr, &error);
    if (got < 0) {
      g_error_free(error);
      return std::unexpected(std::string("unreadable body"));
    }
    if (got == 0) return body;
    body.size += static_cast<std::size_t>(got);
  }
}

std::expected<InvokeBody, std::string> read_body(WebKitURISchemeRequest* request, bool bytes, std::size_t size_hint) {
  // Results are made in place: moving a finished body in draws a false uninitialised-use
  // warning from g++ with the sanitizers.
  using Body = std::expected<InvokeBody, std::string>;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
  if (stream == nullptr) {
    return bytes ? Body(std::in_place, std::vector<std::uint8_t>()) : Body(std::in_place, Json::object());
  }
  // Its blocks (the body, its text, a command's decoded bytes) are none larger than a body.
  hold_bulk_memory(kMaxBody + 1);
  auto body = read_all(stream, size_hint);
  g_object_unref(stream);
  if (!body) return std::unexpected(body.error());
  const char* start = body->bytes.get();
  if (bytes) return Body(std::in_place, std::vector<std::uint8_t>(start, start + body->size));
  if (body->size == 0) return Body(std::in_place, Json::object());
  auto json = parse_json_body(std::string_view(start, body->size));
  if (!json) return std::unexpected(json.error());
  return Body(std::in_place, *std::move(json));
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

// The caller is the request's Origin, which the engine sets and a page cannot; everything
// but the body is known before the call is decided, and the body is read only after.
void receive_call(WebKitURISchemeRequest* request, gpointer data) {
  auto& app = *static_cast<App::Impl*>(data);
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const std::string origin = header(headers, "Origin");
  auto caller = caller_of_origin(origin);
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
  auto window = app.find_window(webkit_uri_scheme_request_get_web_view(request));
  if (!window) {
    turn_away(request, origin, "unknown web view");
    return;
  }
  const bool bytes = header(headers, "Content-Type").starts_with("application/octet-stream");
  const std::size_t size_hint = std::strtoull(header(headers, kBodySizeHeader).c_str(), nullptr, 10);
  auto pending = std::make_shared<PendingRequest>(request);
  handle_page_call(app, PageCall{
      *std::move(command), header(headers, kInvokeKeyHeader), header(headers, kCallIdHeader), *std::move(caller),
      std::move(window), [request, bytes, size_hint] { return read_body(request, bytes, size_hint); },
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
