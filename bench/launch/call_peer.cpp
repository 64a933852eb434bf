// The raw engine peer of the shell's call figures: a bare GTK window whose web view loads the
// measuring page and runs its loop in an isolated world, with the routes the engine offers:
//   call_peer URL SCRIPT...   (the scripts run in that world, in order, once the page is parsed)
// - `echo`: a script message with reply, through a handler only that world can reach;
// - `bench://peer/...`: a custom-scheme request, its body read in full and its size answered.
// The page posts its figures to the stand-in platform itself; this program prints nothing.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine_context.h"

namespace {

constexpr const char* kWorld = "bench";

// The page's origin, the one the engine sends as the request's Origin.
std::string origin_of(const char* uri) {
  const std::string text(uri);
  const auto host_end = text.find('/', text.find("://") + 3);
  return text.substr(0, host_end);
}

std::string file_text(const char* path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

gboolean on_echo(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  webkit_script_message_reply_return_value(reply, message);
  return TRUE;
}

// Reads the whole body, as a host must before it can act on it, and answers its size.
void answer_with_body_size(WebKitURISchemeRequest* request, gpointer origin) {
  gsize received = 0;
  if (GInputStream* body = webkit_uri_scheme_request_get_http_body(request)) {
    static std::string buffer(1 << 22, '\0');
    gsize got = 0;
    while (g_input_stream_read_all(body, buffer.data(), buffer.size(), &got, nullptr, nullptr) && got > 0) {
      received += got;
      if (got < buffer.size()) break;
    }
    g_object_unref(body);
  }
  gchar* text = g_strdup_printf("%" G_GSIZE_FORMAT, received);
  const gssize length = static_cast<gssize>(std::strlen(text));
  GInputStream* stream = g_memory_input_stream_new_from_data(text, length, g_free);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", static_cast<const char*>(origin));
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_response_set_content_type(response, "application/json");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    g_printerr("usage: call_peer URL SCRIPT...\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  // The shell's settings, its web-process sandbox on.
  WebKitWebContext* context = bench_engine::new_web_context("ir.example.bench-call-peer", true);
  static const std::string origin = origin_of(argv[1]);
  webkit_web_context_register_uri_scheme(context, "bench", answer_with_body_size,
                                         const_cast<char*>(origin.c_str()), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "bench");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bench");

  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  g_signal_connect(manager, "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "echo", kWorld);
  std::string scripts;
  for (int i = 2; i < argc; ++i) scripts += file_text(argv[i]) + "\n";
  WebKitUserScript* script =
      webkit_user_script_new_for_world(scripts.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                       WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, kWorld, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  auto* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", manager, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  return bench_engine::run_in_window(GTK_WINDOW(window), view, argv[1]);
}
