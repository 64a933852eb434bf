/*
 * Builds the application, runs its main loop and implements the handles that reach its state.
 * Building fills one shared Impl, which every App handle points to; run then performs the setup
 * step and stays in the loop until exit quits it. Emissions and the quit are posted to the
 * user-interface thread, while windows and managed values are looked up under their own mutexes.
 */
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "gtk/app_impl.h"
#include "gtk/ui_thread_id.h"
#include "invoke_key.h"
#include "page_scripts.h"

namespace framework {

std::shared_ptr<Window::Impl> App::Impl::find_window(std::string_view label) {
  std::lock_guard lock(windows_mutex);
  // The returned shared pointer keeps the window's state alive after the lock is gone, even if the
  // map drops it.
  auto found = windows.find(label);
  return found == windows.end() ? nullptr : found->second;
}

std::shared_ptr<Window::Impl> App::Impl::find_window(WebKitWebView* view) {
  std::lock_guard lock(windows_mutex);
  for (const auto& [label, window] : windows) {
    if (window->webview->view == view) return window;
  }
  return nullptr;
}

App App::Impl::handle() { return App(self.lock()); }

App::App(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

const AppContext& App::context() const { return impl_->context; }

Runtime& App::runtime() const { return impl_->runtime; }

bool App::manage_any(std::type_index type, std::shared_ptr<void> value) const {
  std::lock_guard lock(impl_->state_mutex);
  // An existing value of the same type stays in place, and the result is then false.
  return impl_->states.emplace(type, std::move(value)).second;
}

void* App::state_any(std::type_index type) const {
  std::lock_guard lock(impl_->state_mutex);
  auto found = impl_->states.find(type);
  return found == impl_->states.end() ? nullptr : found->second.get();
}

std::expected<Window, std::string> App::create_window(WindowSettings settings) const {
  // The lambda can borrow the settings because the window it makes is this call's result, so it
  // has finished before the return.
  return run_on_ui_thread([&] { return create_window_on_ui_thread(*impl_, std::move(settings)); });
}

std::optional<Window> App::get_window(std::string_view label) const {
  if (auto window = impl_->find_window(label)) return Window(window);
  return std::nullopt;
}

void App::emit(std::string_view event, const framework::Json& payload) const {
  // The work runs after this call may have returned, so it owns copies of the event and payload
  // and keeps the state alive.
  post_to_ui_thread([impl = impl_, event = std::string(event), payload] {
    deliver_event(*impl, event, payload, std::nullopt);
  });
}

void App::emit_to(std::string_view target, std::string_view event, const framework::Json& payload) const {
  post_to_ui_thread([impl = impl_, target = std::string(target), event = std::string(event), payload] {
    deliver_event(*impl, event, payload, target);
  });
}

void App::listen(std::string event, std::function<void(const framework::Json&)> handler) const {
  impl_->listeners.add_native(std::move(event), std::move(handler));
}

void App::exit(int code) const {
  // Stored before the quit is posted, so run finds the new code when the loop ends.
  impl_->exit_code = code;
  post_to_ui_thread([impl = impl_] { g_main_loop_quit(impl->loop); });
}

AppBuilder::AppBuilder() = default;

AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupStep step) {
  setup_ = std::move(step);
  return *this;
}

std::expected<App, std::string> AppBuilder::build(AppContext context) {
  return build([&context] { return std::move(context); });
}

std::expected<App, std::string> AppBuilder::build(std::function<AppContext()> context) {
  const bool display_opened = gtk_init_check(nullptr, nullptr);
  // The context is made even when the display did not open; that error is reported only
  // afterwards.
  AppContext made = context();
  if (!display_opened) return std::unexpected(std::string("cannot open the display"));
  set_ui_thread_to_this();
  auto impl = std::make_shared<App::Impl>();
  // A weak pointer, since a shared one would keep the state alive for ever; handle() depends on
  // it.
  impl->self = impl;
  impl->context = std::move(made);
  impl->handler = std::move(handler_);
  impl->invoke_key = new_invoke_key();
  impl->invoke_core = invoke_core_script();
  // The relay script carries the key, so the key must exist first.
  impl->message_relay = message_relay_script(impl->invoke_key);
  impl->loop = g_main_loop_new(nullptr, FALSE);
  if (impl->context.assets) impl->context.assets->prepare();
  impl->web_context = create_web_context(impl->context.config.identifier);
  set_default_window_icon(impl->context.default_window_icon);
  register_content_scheme(*impl);
  register_channel_scheme(*impl);
  impl->setup = std::move(setup_);
  return App(impl);
}

[[noreturn]] void run(App app) {
  // Setup runs before the loop starts, so work it posts waits until the loop runs.
  if (app.impl_->setup) {
    if (auto done = app.impl_->setup(app); !done) {
      std::fprintf(stderr, "Failed to setup app: error encountered during setup hook: %s\n", done.error().c_str());
      std::abort();
    }
  }
  g_main_loop_run(app.impl_->loop);
  // _exit does not flush the standard streams, so buffered output would be lost without these two
  // calls.
  std::fflush(stdout);
  std::fflush(stderr);
  // Workers may still hold the application; end without running destructors under them.
  _exit(app.impl_->exit_code.load());
}

}  // namespace framework
