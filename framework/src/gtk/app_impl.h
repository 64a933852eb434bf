#pragma once

// The framework's private state behind its handles. User-interface thread only, unless a
// member says otherwise.

#include <webkit2/webkit2.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "call_ids.h"
#include "event_listeners.h"
#include "framework/app.h"
#include "gtk/platform_webview_impl.h"
#include "pooled_runtime.h"

namespace framework {

// Runs `work` on the user-interface thread later; never waits. Any thread.
void post_to_ui_thread(std::function<void()> work);
// Runs `work` now when on the user-interface thread, else there later; never waits.
void run_on_ui_thread_without_waiting(std::function<void()> work);

struct WebView::Impl {
  std::string label;
  WebKitWebView* view = nullptr;  // null once destroyed
  std::weak_ptr<Window::Impl> window;
  std::unique_ptr<PlatformWebViewImpl> platform;
};

// A logical size as whole pixels (width, height), each rounded to the nearest.
inline std::pair<int, int> whole_pixels(LogicalSize size) {
  return {static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height))};
}

struct Window::Impl {
  std::string label;
  GtkWindow* window = nullptr;  // null once destroyed
  std::shared_ptr<WebView::Impl> webview;
  std::vector<std::function<void(WindowEvent)>> listeners;
  // The inner size a resize will give, until the window reports it: a resize reaches the
  // window only later, and centring right after it must use the new size.
  std::optional<std::pair<int, int>> pending_size;
};

struct App::Impl {
  AppContext context;
  InvokeHandler handler;
  SetupStep setup;
  std::string invoke_key;
  std::string invoke_core;     // the invoke machinery of the page's world
  std::string message_relay;   // every frame's relay, carrying `invoke_key`
  PooledRuntime runtime;       // any thread
  EventListeners listeners;    // any thread
  CallIdSet call_ids_run;      // user-interface thread only
  std::atomic<int> exit_code{0};
  GMainLoop* loop = nullptr;
  WebKitWebContext* web_context = nullptr;

  std::mutex state_mutex;
  std::map<std::type_index, std::shared_ptr<void>> states;  // under state_mutex

  std::mutex windows_mutex;
  std::map<std::string, std::shared_ptr<Window::Impl>, std::less<>> windows;  // under windows_mutex

  std::shared_ptr<Window::Impl> find_window(std::string_view label);
  std::shared_ptr<Window::Impl> find_window(WebKitWebView* view);
  App handle();
  std::weak_ptr<Impl> self;
};

// Serves the application's own content at its local content address.
inline constexpr std::string_view kContentScheme = "desktop-app";
inline constexpr std::string_view kContentOrigin = "desktop-app://localhost";

// The shared engine context: web data under the identifier's folders, web-process sandbox on.
WebKitWebContext* create_web_context(const std::string& identifier);
void register_content_scheme(App::Impl& app);
void register_channel_scheme(App::Impl& app);
// The message route: the relays' message handler in the isolated world of `manager`.
void register_message_route(App::Impl& app, WebKitUserContentManager* manager);

// The icon of every window that sets none.
void set_default_window_icon(const Icon& icon);
std::expected<Window, std::string> create_window_on_ui_thread(App::Impl& app, WindowSettings settings);
// Delivers an emission to the page-side listeners and native listeners it reaches.
void deliver_event(App::Impl& app, std::string event, framework::Json payload, std::optional<std::string> target);

}  // namespace framework
