#include <glib.h>

#include <string>

#include "gtk/page_call.h"
#include "json_body.h"
#include "page_scripts.h"

namespace framework {
namespace {

// Holds a message's reply until its call is settled; the engine's objects are released on
// the user-interface thread only.
struct PendingReply {
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  WebKitScriptMessageReply* reply;
  JSCContext* context;
};

// The relay's reply text: "" for a call answered nothing, else "1" (fulfilled) or "0"
// (rejected) and the outcome as JSON text.
void send(const PendingReply& pending, const std::string& text) {
  JSCValue* value = jsc_value_new_string(pending.context, text.c_str());
  webkit_script_message_reply_return_value(pending.reply, value);
  g_object_unref(value);
}

std::string outcome(const CommandResult& result) {
  const Json& value = result ? *result : Json(result.error());
  return (result ? "1" : "0") + value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The relay's message, "<origin>\n<invoke key>\n<kind><call id>\n<command>\n<body>": the
// kind "j" for a body of JSON text, "b" for bytes in base64.
struct RelayMessage {
  std::string_view origin;
  std::string_view invoke_key;
  char kind = 0;
  std::string_view call_id;
  std::string_view command;
  std::string_view body;
};

std::optional<RelayMessage> split_message(std::string_view text) {
  RelayMessage message;
  std::string_view* const lines[] = {&message.origin, &message.invoke_key, &message.call_id, &message.command};
  for (std::string_view* line : lines) {
    const auto end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    *line = text.substr(0, end);
    text.remove_prefix(end + 1);
  }
  if (message.call_id.empty()) return std::nullopt;
  message.kind = message.call_id.front();
  message.call_id.remove_prefix(1);
  message.body = text;
  return message;
}

std::expected<InvokeBody, std::string> body_of(const RelayMessage& message) {
  if (message.kind == 'b') {
    const std::string text(message.body);
    gsize size = 0;
    const std::unique_ptr<guchar, decltype(&g_free)> decoded(g_base64_decode(text.c_str(), &size), g_free);
    return InvokeBody(std::vector<std::uint8_t>(decoded.get(), decoded.get() + size));
  }
  if (message.kind != 'j') return std::unexpected(std::string("not a page call"));
  // Made in place: moving a finished body in draws a false uninitialised-use warning from g++
  // with the sanitizers.
  using Body = std::expected<InvokeBody, std::string>;
  if (message.body.empty()) return Body(std::in_place, Json::object());
  auto json = parse_json_body(message.body);
  if (!json) return std::unexpected(json.error());
  return Body(std::in_place, *std::move(json));
}

std::shared_ptr<Window::Impl> window_of(App::Impl& app, WebKitUserContentManager* manager) {
  std::lock_guard lock(app.windows_mutex);
  for (const auto& [label, candidate] : app.windows) {
    if (candidate->webview->view != nullptr &&
        webkit_web_view_get_user_content_manager(candidate->webview->view) == manager) {
      return candidate;
    }
  }
  return nullptr;
}

// Only the relays post here: the origin is what a relay read from its own frame, in its own
// world, which no page script reaches.
gboolean receive_message(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                         gpointer data) {
  auto& app = *static_cast<App::Impl*>(data);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  auto window = window_of(app, manager);
  // As bytes with their length: a page's text may hold NUL characters, which must not end it.
  std::unique_ptr<GBytes, decltype(&g_bytes_unref)> text(
      jsc_value_is_string(message) ? jsc_value_to_string_as_bytes(message) : nullptr, g_bytes_unref);
  gsize size = 0;
  const auto* chars = text ? static_cast<const char*>(g_bytes_get_data(text.get(), &size)) : nullptr;
  auto parts = chars != nullptr ? split_message(std::string_view(chars, size)) : std::nullopt;
  auto caller = parts ? caller_of_origin(parts->origin) : std::nullopt;
  if (!window || !caller) {
    send(*pending, outcome(std::unexpected(std::string("malformed call: not a page call"))));
    return TRUE;
  }
  handle_page_call(app, PageCall{
      std::string(parts->command), std::string(parts->invoke_key), std::string(parts->call_id), *std::move(caller),
      std::move(window), [&parts] { return body_of(*parts); },
      [pending](CommandResult result) mutable {
        // Whichever thread settles the call, the reply is let go on the user-interface thread.
        run_on_ui_thread_without_waiting(
            [pending = std::move(pending), result = std::move(result)] { send(*pending, outcome(result)); });
      },
      [pending] { send(*pending, ""); }});
  return TRUE;
}

}  // namespace

void register_message_route(App::Impl& app, WebKitUserContentManager* manager) {
  const std::string handler(kMessageHandler);
  const std::string world(kRelayWorld);
  g_signal_connect(manager, ("script-message-with-reply-received::" + handler).c_str(),
                   G_CALLBACK(receive_message), &app);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, handler.c_str(), world.c_str());
}

}  // namespace framework
