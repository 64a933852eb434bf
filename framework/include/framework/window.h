#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/url.h"

namespace framework {

struct LogicalSize {
  double width = 0;
  double height = 0;
};

// An external address, or a path of the application's own content ("/index.html").
struct AppPath {
  std::string path;
};
using WindowUrl = std::variant<base::Url, AppPath>;

struct WindowSettings {
  std::string label;  // the window's and its web view's label
  WindowUrl url = AppPath{"/index.html"};
  std::string title;
  bool focused = true;
  std::optional<LogicalSize> inner_size;
  std::optional<LogicalSize> min_inner_size;
  bool maximized = false;
  bool visible = true;
  // Runs at document start in every frame of the window's pages; empty for none.
  std::string initialization_script;
};

enum class WindowEvent { kFocused, kUnfocused, kDestroyed };

struct NavigationCompleted {
  bool is_success = true;
  // The engine's failure as a web error status number (13 host name not resolved,
  // 12 cannot connect, 7 timeout, 14 cancelled, certificate values, 0 unknown).
  int web_error_status = 0;
  std::string uri;
};

// The main-frame navigation hooks of a web view. User-interface thread only.
class PlatformWebView {
 public:
  virtual ~PlatformWebView() = default;
  // With the built-in error page off, a failed load shows nothing of the engine's.
  virtual void set_builtin_error_page_enabled(bool enabled) = 0;
  virtual void on_navigation_completed(std::function<void(const NavigationCompleted&)> handler) = 0;
  // Shows `html` in place of the failed page, under the failing address's origin.
  virtual void navigate_to_string(const std::string& html) = 0;
};

class Window;

// A handle of a web view. Copyable; every operation may be called from any thread
// and is carried out on the user-interface thread. Fails with a text once the view is gone.
class WebView {
 public:
  struct Impl;
  explicit WebView(std::shared_ptr<Impl> impl);
  const std::string& label() const;
  std::expected<std::string, std::string> url() const;
  std::expected<void, std::string> navigate(const base::Url& url) const;
  std::expected<void, std::string> clear_all_browsing_data() const;
  // Asks for `hook` to run later on the user-interface thread with the platform web view.
  std::expected<void, std::string> with_platform_webview(std::function<void(PlatformWebView&)> hook) const;
  std::optional<Window> window() const;

 private:
  std::shared_ptr<Impl> impl_;
};

// A handle of a window. Copyable; thread-safe like WebView.
class Window {
 public:
  struct Impl;
  explicit Window(std::shared_ptr<Impl> impl);
  const std::string& label() const;
  WebView webview() const;
  std::expected<void, std::string> show() const;
  std::expected<void, std::string> focus() const;
  std::expected<void, std::string> close() const;
  std::expected<void, std::string> maximize() const;
  std::expected<void, std::string> unmaximize() const;
  std::expected<void, std::string> set_fullscreen(bool on) const;
  std::expected<void, std::string> set_decorations(bool on) const;
  std::expected<void, std::string> set_inner_size(LogicalSize size) const;
  std::expected<void, std::string> center() const;
  // Listener for focus and destruction; runs on the user-interface thread.
  void on_window_event(std::function<void(WindowEvent)> listener) const;

 private:
  std::shared_ptr<Impl> impl_;
};

}  // namespace framework
