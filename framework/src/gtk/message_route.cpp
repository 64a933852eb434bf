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

// The text at `index` of the relay's message, a list of texts; nothing when it is no text.
std::optional<std::string> text_at(JSCValue* message, unsigned index) {
  JSCValue* item = jsc_value_object_get_property_at_index(message, index);
  std::optional<std::string> text;
  if (jsc_value_is_string(item)) {
    gchar* chars = jsc_value_to_string(item);
    text = chars;
    g_free(chars);
  }
  g_object_unref(item);
  return text;
}

std::expected<InvokeBody, std::string> body_of(JSCValue* message, const std::string& kind) {
  JSCValue* item = jsc_value_object_get_property_at_index(message, 5);
  gchar* chars = jsc_value_is_string(item) ? jsc_value_to_string(item) : nullptr;
  g_object_unref(item);
  if (chars == nullptr) return std::unexpected(std::string("not a page call"));
  std::expected<InvokeBody, std::string> body = std::unexpected(std::string("not a page call"));
  if (kind == "bytes") {
    gsize size = 0;
    guchar* decoded = g_base64_decode(chars, &size);
    body = InvokeBody(std::vector<std::uint8_t>(decoded, decoded + size));
    g_free(decoded);
  } else if (kind == "json" && chars[0] == '\0') {
    body = InvokeBody(Json::object());
  } else if (kind == "json") {
    auto json = parse_json_body(chars);
    if (json) body = InvokeBody(*std::move(json));
    else body = std::unexpected(std::string("arguments are not JSON"));
  }
  g_free(chars);
  return body;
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

// A frame's relay posts [command, invoke key, call id, origin, body kind, body]: the origin
// is what the relay read from its own frame, in its own world, which no page script reaches.
gboolean receive_message(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                         gpointer data) {
  auto& app = *static_cast<App::Impl*>(data);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  auto window = window_of(app, manager);
  const bool listed = jsc_value_is_array(message);
  auto command = listed ? text_at(message, 0) : std::nullopt;
  auto key = listed ? text_at(message, 1) : std::nullopt;
  auto call_id = listed ? text_at(message, 2) : std::nullopt;
  auto origin = listed ? text_at(message, 3) : std::nullopt;
  auto kind = listed ? text_at(message, 4) : std::nullopt;
  auto caller = origin ? caller_of_origin(*origin) : std::nullopt;
  if (!window || !command || !key || !call_id || !caller || !kind) {
    send(*pending, outcome(std::unexpected(std::string("malformed call: not a page call"))));
    return TRUE;
  }
  handle_page_call(app, PageCall{
      *std::move(command), *std::move(key), *std::move(call_id), *std::move(caller), std::move(window),
      [message, kind = *std::move(kind)] { return body_of(message, kind); },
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
