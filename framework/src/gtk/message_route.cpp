#include <string>

#include "gtk/page_call.h"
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

void send(const PendingReply& pending, const Json& reply) {
  const std::string text = reply.dump(-1, ' ', false, Json::error_handler_t::replace);
  JSCValue* value = jsc_value_new_from_json(pending.context, text.c_str());
  webkit_script_message_reply_return_value(pending.reply, value);
  g_object_unref(value);
}

Json outcome(const CommandResult& result) {
  const Json text = result ? *result : Json(result.error());
  return {{"ok", result.has_value()}, {"text", text.dump(-1, ' ', false, Json::error_handler_t::replace)}};
}

std::optional<InvokeBody> body_of(const Json& call) {
  if (auto bytes = call.find("bytes"); bytes != call.end() && bytes->is_string()) {
    gsize size = 0;
    guchar* decoded = g_base64_decode(bytes->get_ref<const std::string&>().c_str(), &size);
    std::vector<std::uint8_t> raw(decoded, decoded + size);
    g_free(decoded);
    return InvokeBody(std::move(raw));
  }
  auto json = call.find("json");
  if (json == call.end() || !json->is_string()) return std::nullopt;
  Json parsed = Json::parse(json->get_ref<const std::string&>(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return InvokeBody(std::move(parsed));
}

// Only the top frame's isolated-world relay posts here: the caller is the top frame's address.
std::optional<CallerOrigin> caller_of(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return std::nullopt;
  auto url = base::parse_url(uri);
  if (!url) return std::nullopt;
  if (url->scheme() == kContentScheme && url->hostname() == "localhost") {
    return CallerOrigin(LocalCaller{});
  }
  return CallerOrigin(*std::move(url));
}

std::string text_member(const Json& call, const char* name) {
  auto member = call.find(name);
  return member != call.end() && member->is_string() ? member->get<std::string>() : std::string();
}

gboolean receive_message(WebKitUserContentManager* manager, JSCValue* message, WebKitScriptMessageReply* reply,
                         gpointer data) {
  auto& app = *static_cast<App::Impl*>(data);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(message));
  gchar* text = jsc_value_to_json(message, 0);
  Json call = Json::parse(text != nullptr ? text : "", nullptr, false);
  g_free(text);
  std::shared_ptr<Window::Impl> window;
  {
    std::lock_guard lock(app.windows_mutex);
    for (const auto& [label, candidate] : app.windows) {
      if (candidate->webview->view != nullptr &&
          webkit_web_view_get_user_content_manager(candidate->webview->view) == manager) {
        window = candidate;
      }
    }
  }
  auto command = call.is_object() ? call.find("command") : call.end();
  auto body = call.is_object() ? body_of(call) : std::nullopt;
  auto caller = window ? caller_of(window->webview->view) : std::nullopt;
  if (!window || command == call.end() || !command->is_string() || !body || !caller) {
    send(*pending, outcome(std::unexpected(std::string("malformed call: not a page call"))));
    return TRUE;
  }
  handle_page_call(app, PageCall{
      command->get<std::string>(), *std::move(body), text_member(call, "key"), text_member(call, "callId"),
      *std::move(caller), std::move(window),
      [pending](CommandResult result) mutable {
        // Whichever thread settles the call, the reply is let go on the user-interface thread.
        run_on_ui_thread_without_waiting(
            [pending = std::move(pending), result = std::move(result)] { send(*pending, outcome(result)); });
      },
      [pending] { send(*pending, Json{{"dropped", true}}); }});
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
