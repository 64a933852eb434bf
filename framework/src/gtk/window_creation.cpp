#include <gdk-pixbuf/gdk-pixbuf.h>

#include "gtk/app_impl.h"
#include "page_scripts.h"

namespace framework {
namespace {

void add_script(WebKitUserContentManager* manager, const std::string& source, WebKitUserContentInjectedFrames frames,
                const char* world) {
  WebKitUserScript* script =
      world == nullptr
          ? webkit_user_script_new(source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr)
          : webkit_user_script_new_for_world(source.c_str(), frames, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                             nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
}

WebKitUserContentManager* page_scripts_for(App::Impl& app, const std::string& initialization_script) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  add_script(manager, app.invoke_core, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, nullptr);
  if (app.context.config.with_global_page_api) {
    for (std::string_view script : app.context.page_api_scripts) {
      add_script(manager, std::string(script), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, nullptr);
    }
  }
  add_script(manager, app.message_relay, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, std::string(kRelayWorld).c_str());
  register_message_route(app, manager);
  if (!initialization_script.empty()) {
    add_script(manager, initialization_script, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES, nullptr);
  }
  return manager;
}

std::string address_of(const WindowUrl& url) {
  if (const auto* external = std::get_if<base::Url>(&url)) return std::string(external->href());
  const std::string& path = std::get<AppPath>(url).path;
  return std::string(kContentOrigin) + (path.starts_with('/') ? "" : "/") + path;
}

}  // namespace

void set_default_window_icon(const Icon& icon) {
  if (icon.rgba.empty() || icon.width == 0 || icon.height == 0) return;
  if (icon.rgba.size() < static_cast<std::size_t>(icon.width) * icon.height * 4) return;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
  gtk_window_set_default_icon(pixbuf);
  g_object_unref(pixbuf);
  g_bytes_unref(bytes);
}

namespace {

struct WindowSignals {
  std::weak_ptr<App::Impl> app;
  std::shared_ptr<Window::Impl> window;
};

void notify(Window::Impl& window, WindowEvent event) {
  // A listener may add listeners; walk a copy.
  auto listeners = window.listeners;
  for (const auto& listener : listeners) listener(event);
}

gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
  notify(*static_cast<WindowSignals*>(data)->window, WindowEvent::kFocused);
  return FALSE;
}

// The window has taken a size: a resize asked for earlier is no longer pending.
gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer data) {
  auto& window = *static_cast<WindowSignals*>(data)->window;
  if (window.pending_size == std::pair{event->width, event->height}) window.pending_size.reset();
  return FALSE;
}

gboolean on_focus_out(GtkWidget*, GdkEvent*, gpointer data) {
  notify(*static_cast<WindowSignals*>(data)->window, WindowEvent::kUnfocused);
  return FALSE;
}

void on_destroy(GtkWidget*, gpointer data) {
  auto* signals = static_cast<WindowSignals*>(data);
  auto window = signals->window;
  WebView::Impl& webview = *window->webview;
  if (webview.view != nullptr) {
    g_signal_handlers_disconnect_by_data(webview.view, webview.platform.get());
    g_signal_handlers_disconnect_by_data(webview.view, signals);
  }
  webview.view = nullptr;
  window->window = nullptr;
  notify(*window, WindowEvent::kDestroyed);
  // Listeners may hold handles of this window; keeping them would keep it alive for good.
  window->listeners.clear();
  auto app = signals->app.lock();
  if (!app) return;
  app->listeners.remove_webview(webview.label);
  bool last = false;
  {
    std::lock_guard lock(app->windows_mutex);
    app->windows.erase(window->label);
    last = app->windows.empty();
  }
  if (last) g_main_loop_quit(app->loop);
}

void on_page_committed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  // The listeners of the page that was left are gone with it.
  if (auto app = static_cast<WindowSignals*>(data)->app.lock()) {
    app->listeners.remove_webview(static_cast<WindowSignals*>(data)->window->label);
  }
}

}  // namespace

std::expected<Window, std::string> create_window_on_ui_thread(App::Impl& app, WindowSettings settings) {
  auto window = std::make_shared<Window::Impl>();
  window->label = settings.label;
  window->webview = std::make_shared<WebView::Impl>();
  window->webview->label = settings.label;
  window->webview->window = window;
  {
    std::lock_guard lock(app.windows_mutex);
    if (!app.windows.emplace(settings.label, window).second) {
      return std::unexpected("a window with the label `" + settings.label + "` already exists");
    }
  }
  WebKitUserContentManager* scripts = page_scripts_for(app, settings.initialization_script);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app.web_context,
                                            "user-content-manager", scripts, nullptr));
  g_object_unref(scripts);
  window->webview->view = view;
  window->webview->platform = std::make_unique<PlatformWebViewImpl>(view);

  GtkWidget* gtk_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  window->window = GTK_WINDOW(gtk_window);
  gtk_window_set_title(window->window, settings.title.c_str());
  if (settings.inner_size) {
    const auto [width, height] = whole_pixels(*settings.inner_size);
    gtk_window_set_default_size(window->window, width, height);
  }
  if (settings.min_inner_size) {
    const auto [width, height] = whole_pixels(*settings.min_inner_size);
    gtk_widget_set_size_request(GTK_WIDGET(view), width, height);
  }
  if (settings.maximized) gtk_window_maximize(window->window);
  gtk_window_set_focus_on_map(window->window, settings.focused);
  gtk_container_add(GTK_CONTAINER(gtk_window), GTK_WIDGET(view));

  auto* signals = new WindowSignals{app.self, window};
  g_signal_connect(gtk_window, "focus-in-event", G_CALLBACK(on_focus_in), signals);
  g_signal_connect(gtk_window, "focus-out-event", G_CALLBACK(on_focus_out), signals);
  g_signal_connect(gtk_window, "configure-event", G_CALLBACK(on_configure), signals);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_page_committed), signals);
  g_signal_connect_data(gtk_window, "destroy", G_CALLBACK(on_destroy), signals,
                        [](gpointer data, GClosure*) { delete static_cast<WindowSignals*>(data); },
                        GConnectFlags(0));

  webkit_web_view_load_uri(view, address_of(settings.url).c_str());
  gtk_widget_show(GTK_WIDGET(view));
  if (settings.visible) {
    gtk_widget_show(gtk_window);
    if (settings.focused) gtk_window_present(window->window);
  }
  return Window(window);
}

}  // namespace framework
