#pragma once

#include <any>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "framework/json.h"

#include "framework/app_context.h"
#include "framework/invocation.h"
#include "framework/runtime.h"
#include "framework/window.h"

namespace framework {

class App;
// Runs the event loop on the calling thread; never returns. The process exits with
// the loop's code: 0 after the last window closed, or an exit request's code.
[[noreturn]] void run(App app);

// The application handle. Copyable; methods marked "any thread" may be called from any thread.
class App {
 public:
  struct Impl;
  explicit App(std::shared_ptr<Impl> impl);

  const AppContext& context() const;  // any thread
  Runtime& runtime() const;           // any thread

  // Managed state, registered once per type (manage() is false for a second value);
  // state() is nullptr when none is registered.
  template <class T>
  bool manage(T value) const { return manage_any(typeid(T), std::make_shared<T>(std::move(value))); }
  template <class T>
  T* state() const { return static_cast<T*>(state_any(typeid(T))); }

  std::expected<Window, std::string> create_window(WindowSettings settings) const;  // any thread
  std::optional<Window> get_window(std::string_view label) const;                   // any thread
  // Events to every web view's listeners (and native listeners), or to one target label.
  void emit(std::string_view event, const framework::Json& payload) const;           // any thread
  void emit_to(std::string_view target, std::string_view event, const framework::Json& payload) const;
  // A native listener of `event` (any target); runs on the user-interface thread.
  void listen(std::string event, std::function<void(const framework::Json& payload)> handler) const;
  // Ends the event loop; the process exits with `code`. Any thread.
  void exit(int code) const;

 private:
  friend void run(App app);
  bool manage_any(std::type_index type, std::shared_ptr<void> value) const;
  void* state_any(std::type_index type) const;
  std::shared_ptr<Impl> impl_;
};

namespace detail {
bool on_ui_thread();
// Runs `work` on the user-interface thread and waits for it to end.
void run_on_ui_thread_and_wait(const std::function<void()>& work);
}  // namespace detail

// Runs `work` on the user-interface thread and returns its result; inline when already there.
// Waiting is safe as long as the user-interface thread is not itself waiting for the caller.
template <class F>
auto run_on_ui_thread(F&& work) -> decltype(work()) {
  using Result = decltype(work());
  if (detail::on_ui_thread()) return work();
  if constexpr (std::is_void_v<Result>) {
    detail::run_on_ui_thread_and_wait([&] { work(); });
  } else {
    std::optional<Result> result;
    detail::run_on_ui_thread_and_wait([&] { result.emplace(work()); });
    return std::move(*result);
  }
}

using InvokeHandler = std::function<bool(Invocation&)>;  // true: handled (it owns the call now)
using SetupStep = std::function<std::expected<void, std::string>(App&)>;

class AppBuilder {
 public:
  AppBuilder();
  AppBuilder& invoke_handler(InvokeHandler handler);
  AppBuilder& setup(SetupStep step);
  // Builds the application from the context (GTK is initialised here).
  std::expected<App, std::string> build(AppContext context);
  // The same with a context that is still being made elsewhere: GTK is initialised first,
  // then `context` is called for it (it may wait), and only then is a display that could
  // not be opened reported, so that a failure while making the context still comes first.
  std::expected<App, std::string> build(std::function<AppContext()> context);

 private:
  InvokeHandler handler_;
  SetupStep setup_;
};

}  // namespace framework
