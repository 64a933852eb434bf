#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <tuple>
#include <utility>

#include "gtk/app_impl.h"

namespace framework {
namespace {

using Status = std::expected<void, std::string>;

std::string gone_text(std::string_view kind, const std::string& label) {
  return std::string(kind) + " " + label + " is gone";
}

// Runs `operation` on the user-interface thread with the live GTK window.
template <class Operation>
Status on_window(const std::shared_ptr<Window::Impl>& impl, Operation operation) {
  return run_on_ui_thread([&]() -> Status {
    if (impl->window == nullptr) return std::unexpected(gone_text("window", impl->label));
    operation(impl->window);
    return {};
  });
}

template <class Operation>
auto on_webview(const std::shared_ptr<WebView::Impl>& impl, Operation operation)
    -> std::expected<decltype(operation(impl->view)), std::string> {
  using Value = decltype(operation(impl->view));
  return run_on_ui_thread([&]() -> std::expected<Value, std::string> {
    if (impl->view == nullptr) return std::unexpected(gone_text("web view", impl->label));
    if constexpr (std::is_void_v<Value>) {
      operation(impl->view);
      return {};
    } else {
      return operation(impl->view);
    }
  });
}

// The inner size a resize to `asked` gives: no smaller than the window's minimum. None when
// the window has that size already, as no configure event then comes to end the wait.
std::optional<std::pair<int, int>> size_to_come(GtkWindow* window, std::pair<int, int> asked) {
  GtkRequisition minimum;
  gtk_widget_get_preferred_size(GTK_WIDGET(window), &minimum, nullptr);
  const std::pair coming{std::max(asked.first, minimum.width), std::max(asked.second, minimum.height)};
  std::pair<int, int> current;
  gtk_window_get_size(window, &current.first, &current.second);
  if (coming == current) return std::nullopt;
  return coming;
}

}  // namespace

Window::Window(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
const std::string& Window::label() const { return impl_->label; }
WebView Window::webview() const { return WebView(impl_->webview); }

Status Window::show() const {
  return on_window(impl_, [](GtkWindow* w) { gtk_widget_show(GTK_WIDGET(w)); });
}
Status Window::focus() const {
  return on_window(impl_, [](GtkWindow* w) { gtk_window_present(w); });
}
Status Window::close() const {
  return on_window(impl_, [](GtkWindow* w) { gtk_window_close(w); });
}
Status Window::maximize() const {
  return on_window(impl_, [](GtkWindow* w) { gtk_window_maximize(w); });
}
Status Window::unmaximize() const {
  return on_window(impl_, [](GtkWindow* w) { gtk_window_unmaximize(w); });
}
Status Window::set_fullscreen(bool on) const {
  return on_window(impl_, [on](GtkWindow* w) { on ? gtk_window_fullscreen(w) : gtk_window_unfullscreen(w); });
}
Status Window::set_decorations(bool on) const {
  return on_window(impl_, [on](GtkWindow* w) { gtk_window_set_decorated(w, on); });
}
Status Window::set_inner_size(LogicalSize size) const {
  if (!(size.width > 0 && size.height > 0)) return std::unexpected(std::string("inner size must be positive"));
  return on_window(impl_, [impl = impl_, size](GtkWindow* w) {
    const auto [width, height] = whole_pixels(size);
    gtk_window_resize(w, width, height);
    impl->pending_size = size_to_come(w, {width, height});
  });
}
Status Window::center() const {
  return on_window(impl_, [impl = impl_](GtkWindow* w) {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w));
    GdkMonitor* monitor = gdk_window != nullptr ? gdk_display_get_monitor_at_window(display, gdk_window)
                                                : gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width = 0, height = 0;
    gtk_window_get_size(w, &width, &height);
    if (impl->pending_size) std::tie(width, height) = *impl->pending_size;
    gtk_window_move(w, area.x + (area.width - width) / 2, area.y + (area.height - height) / 2);
  });
}

void Window::on_window_event(std::function<void(WindowEvent)> listener) const {
  run_on_ui_thread([&] { impl_->listeners.push_back(std::move(listener)); });
}

WebView::WebView(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}
const std::string& WebView::label() const { return impl_->label; }

std::expected<std::string, std::string> WebView::url() const {
  return on_webview(impl_, [](WebKitWebView* v) {
    const char* uri = webkit_web_view_get_uri(v);
    return std::string(uri != nullptr ? uri : "");
  });
}

std::expected<void, std::string> WebView::navigate(const base::Url& url) const {
  return on_webview(impl_, [&](WebKitWebView* v) { webkit_web_view_load_uri(v, std::string(url.href()).c_str()); });
}

namespace {

// The engine clears asynchronously; the caller waits for the end, so that what it does next
// (a navigation) meets no old data.
struct ClearWait {
  std::mutex mutex;
  std::condition_variable done_signal;
  bool done = false;
  std::string error;
};

void on_cleared(GObject* manager, GAsyncResult* result, gpointer data) {
  auto wait = std::unique_ptr<std::shared_ptr<ClearWait>>(static_cast<std::shared_ptr<ClearWait>*>(data));
  GError* error = nullptr;
  webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(manager), result, &error);
  std::lock_guard lock((*wait)->mutex);
  if (error != nullptr) {
    (*wait)->error = error->message;
    g_error_free(error);
  }
  (*wait)->done = true;
  (*wait)->done_signal.notify_all();
}

}  // namespace

std::expected<void, std::string> WebView::clear_all_browsing_data() const {
  auto wait = std::make_shared<ClearWait>();
  auto started = on_webview(impl_, [&wait](WebKitWebView* v) {
    webkit_website_data_manager_clear(webkit_web_view_get_website_data_manager(v), WEBKIT_WEBSITE_DATA_ALL, 0,
                                      nullptr, on_cleared, new std::shared_ptr<ClearWait>(wait));
  });
  if (!started) return started;
  if (detail::on_ui_thread()) {
    while (!wait->done) g_main_context_iteration(nullptr, TRUE);
  } else {
    std::unique_lock lock(wait->mutex);
    wait->done_signal.wait(lock, [&] { return wait->done; });
  }
  if (!wait->error.empty()) return std::unexpected(wait->error);
  return {};
}

std::expected<void, std::string> WebView::with_platform_webview(std::function<void(PlatformWebView&)> hook) const {
  auto impl = impl_;
  if (detail::on_ui_thread() && impl->view == nullptr) return std::unexpected(gone_text("web view", impl->label));
  post_to_ui_thread([impl, hook = std::move(hook)] {
    if (impl->view != nullptr) hook(*impl->platform);
  });
  return {};
}

std::optional<Window> WebView::window() const {
  auto window = impl_->window.lock();
  if (!window) return std::nullopt;
  return Window(window);
}

void deliver_event(App::Impl& app, std::string event, framework::Json payload, std::optional<std::string> target) {
  const auto recipients = app.listeners.recipients(event, target);
  if (!recipients.empty()) {
    const Json message = {{"event", event}, {"payload", payload}};
    const std::string message_text = message.dump(-1, ' ', false, Json::error_handler_t::replace);
    for (const auto& [label, handlers] : recipients) {
      auto window = app.find_window(label);
      if (!window || window->webview->view == nullptr) continue;
      const std::string script = "window.__DESKTOP_SHELL_IPC__&&window.__DESKTOP_SHELL_IPC__.deliver(" +
                                 Json(handlers).dump() + "," + message_text + ")";
      webkit_web_view_evaluate_javascript(window->webview->view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    }
  }
  for (const auto& handler : app.listeners.native_recipients(event)) handler(payload);
}

}  // namespace framework
