// The baselines of the framework's benchmarks: a bare GTK window with a bare web view.
//   framework-bare-webview echo CALLS   prints the median and mean of CALLS raw message round trips
//   framework-bare-webview echo-isolated CALLS   the same from an isolated script world, where the
//                                         framework's relays post their messages
//   framework-bare-webview fetch CALLS  the same for fetches of a custom scheme that answers at once
//   framework-bare-webview post-json CALLS SIZE   the same for POSTs of the JSON text {"data": SIZE
//                                         bytes as base64} that the scheme reads whole first
//   framework-bare-webview idle [--sandbox]   says "ready" two seconds after its idle page loaded,
//                                             and stays until it is ended
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench_page.h"

namespace {

// Also the page of echo-isolated, whose script is injected instead of being part of the page.
constexpr const char* kIdlePage = "<!doctype html><html><body><h1>idle</h1></body></html>";

// Returns the message itself as the reply, so the round trip measures little beyond the bridge.
// TRUE tells WebKit that the reply is taken care of here.
gboolean on_echo(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  webkit_script_message_reply_return_value(reply, message);
  return TRUE;
}

void on_done(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
  gchar* text = jsc_value_to_json(webkit_javascript_result_get_js_value(result), 0);
  std::printf("%s\n", text);
  g_free(text);
  std::fflush(stdout);
  gtk_main_quit();
}

void answer_at_once(WebKitURISchemeRequest* request, gpointer) {
  // Static because the stream reads these bytes in place and may do so after this function has
  // returned. The length 4 leaves out the terminating zero.
  static const char kBody[] = "null";
  GInputStream* stream = g_memory_input_stream_new_from_data(kBody, 4, nullptr);
  WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, 4);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The page's origin differs from that of the bench scheme, so fetch shows the reply to the
  // script only with this header. It must stay equal to the origin of the base address given to
  // webkit_web_view_load_html.
  soup_message_headers_append(headers, "Access-Control-Allow-Origin", "https://bench.invalid");
  // The response takes ownership of the headers, so only the response and the stream are released
  // below.
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_response_set_content_type(response, "application/json");
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// Reads the request body to its end and throws it away, so that the time includes the transfer of
// the body. A request without a body gives null and is answered directly.
void read_then_answer(WebKitURISchemeRequest* request, gpointer data) {
  GInputStream* body = webkit_uri_scheme_request_get_http_body(request);
  if (body != nullptr) {
    // Static to keep 1 MiB off the stack; each read overwrites the one before. The loop ends at 0
    // (end of the body) and at -1 (a read error), and the request is answered in both cases.
    static char buffer[1 << 20];
    while (g_input_stream_read(body, buffer, sizeof buffer, nullptr, nullptr) > 0) {
    }
    g_object_unref(body);
  }
  answer_at_once(request, data);
}

gboolean say_ready(gpointer) {
  std::printf("ready\n");
  // Output to a pipe is buffered, so without the flush a waiting reader would not see the word
  // while the program stays open.
  std::fflush(stdout);
  return G_SOURCE_REMOVE;
}

void on_loaded(WebKitWebView*, WebKitLoadEvent event, gpointer) {
  // Let the engine settle before measuring, as the framework bench does.
  if (event == WEBKIT_LOAD_FINISHED) g_timeout_add(2000, say_ready, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: framework-bare-webview echo CALLS | echo-isolated CALLS | fetch CALLS | post-json CALLS SIZE | idle [--sandbox]\n");
    return 2;
  }
  gtk_init(&argc, &argv);
  const bool echo = std::strcmp(argv[1], "echo") == 0;
  const bool isolated = std::strcmp(argv[1], "echo-isolated") == 0;
  const bool post_json = std::strcmp(argv[1], "post-json") == 0;
  // post-json is a fetch as well; it differs in the scheme handler and in the body that the page
  // sends.
  const bool fetch = post_json || std::strcmp(argv[1], "fetch") == 0;
  WebKitWebContext* context = webkit_web_context_new();
  if (argc > 2 && std::strcmp(argv[2], "--sandbox") == 0) webkit_web_context_set_sandbox_enabled(context, TRUE);
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  // Both properties can be set only at construction, so the view is made with g_object_new and
  // them in place.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            manager, nullptr));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  if (isolated) {
    constexpr const char* kWorld = "bench-isolated";
    // The detail after :: must equal the name registered on the next line. Connecting first means
    // that no message can arrive before there is a receiver.
    g_signal_connect(manager, "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "echo", kWorld);
    g_signal_connect(manager, "script-message-received::done", G_CALLBACK(on_done), nullptr);
    webkit_user_content_manager_register_script_message_handler_in_world(manager, "done", kWorld);
    // atoi lets only a number into the script: "500" gives 500, and text without leading digits
    // gives 0. Measuring starts 200 ms after the script ran at the end of the document.
    const std::string script = std::string(framework_bench::kMeasureScript) +
                               "const call = (name, args) => window.webkit.messageHandlers[name].postMessage(args);"
                               "setTimeout(() => measure('echo', null, " + std::to_string(std::atoi(argv[2])) +
                               ").then((r) => window.webkit.messageHandlers.done.postMessage(r)), 200);";
    // Handlers registered for a world are visible only to scripts of that world. A script tag
    // would run in the page's own world, so the script is injected into kWorld instead.
    WebKitUserScript* measuring = webkit_user_script_new_for_world(
        script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, kWorld,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, measuring);
    webkit_user_script_unref(measuring);
    // Loaded last, because the user script must be in place before the document that it is
    // injected into.
    webkit_web_view_load_html(view, kIdlePage, "https://bench.invalid/");
  } else if (echo || fetch) {
    g_signal_connect(manager, "script-message-with-reply-received::echo", G_CALLBACK(on_echo), nullptr);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, "echo", nullptr);
    g_signal_connect(manager, "script-message-received::done", G_CALLBACK(on_done), nullptr);
    webkit_user_content_manager_register_script_message_handler(manager, "done");
    webkit_web_context_register_uri_scheme(context, "bench", post_json ? read_then_answer : answer_at_once, nullptr,
                                           nullptr);
    // The page has an https base address, so fetches of a scheme not marked as secure would be
    // blocked as mixed content.
    webkit_security_manager_register_uri_scheme_as_secure(webkit_web_context_get_security_manager(context), "bench");
    // Both fetch variants wait for text(), so a round trip ends only when the reply's body has
    // been read.
    const std::string call =
        echo        ? "const call = (name, args) => window.webkit.messageHandlers[name].postMessage(args);"
        : post_json ? "const call = (name, args) => fetch('bench://x/', {method: 'POST', body: JSON.stringify(args),"
                      " headers: {'Content-Type': 'application/json'}}).then((r) => r.text());"
                    : "const call = () => fetch('bench://x/', {method: 'POST', body: '{}'}).then((r) => r.text());";
    // For SIZE 3000 this is {data: base64Of(3000)}. As an argument of measure it is evaluated
    // once, before measuring starts, while JSON.stringify belongs to each call.
    const std::string args = post_json && argc > 3 ? "{data: base64Of(" + std::to_string(std::atoi(argv[3])) + ")}"
                                                   : "null";
    const std::string page = "<!doctype html><html><body><script>" + std::string(framework_bench::kMeasureScript) +
                             call + "measure('echo', " + args + ", " + std::to_string(std::atoi(argv[2])) +
                             ").then((r) => window.webkit.messageHandlers.done.postMessage(r));"
                             "</script></body></html>";
    webkit_web_view_load_html(view, page.c_str(), "https://bench.invalid/");
  } else {
    // No done handler exists in this mode, so the main loop runs until the window is closed or the
    // process is ended.
    g_signal_connect(view, "load-changed", G_CALLBACK(on_loaded), nullptr);
    webkit_web_view_load_html(view, kIdlePage, "https://bench.invalid/");
  }
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
