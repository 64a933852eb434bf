// A small application on the framework for the end-to-end suite: its own context,
// dispatcher and pages. Usage:
//   framework-test-app [--fail-setup | --offline-hook] ADDRESS [SECOND_ADDRESS]
// ("local" opens the application's own /index.html). --offline-hook replaces a failed load
// of the main window with a page that reports the failure to the test platform.
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/app.h"
#include "test_context.h"

namespace {

using framework::Invocation;

// Ends the whole process with status 2 on an address that does not parse, so callers get a usable
// WindowUrl and have no error to handle.
framework::WindowUrl address_of(const std::string& text) {
  if (text == "local") return framework::AppPath{"/index.html"};
  auto url = base::parse_url(text);
  if (!url) {
    std::fprintf(stderr, "bad address %s\n", text.c_str());
    std::exit(2);
  }
  return *url;
}

// Shows, in place of a failed load, a page that posts the failure to the test platform
// under "offline-" and its status.
void hook_offline_page(framework::PlatformWebView& platform) {
  platform.set_builtin_error_page_enabled(false);
  // The handler keeps a reference to `platform`, so that object must outlive it. A status of 9,
  // for example, is posted under "offline-9".
  platform.on_navigation_completed([&platform](const framework::NavigationCompleted& done) {
    // Returning on success also keeps the replacement page from being replaced in turn if its own
    // load is reported here.
    if (done.is_success) return;
    const framework::Json finding = {{"status", done.web_error_status}, {"uri", done.uri}};
    platform.navigate_to_string("<!doctype html><html><body><h1>offline</h1><script>"
                                "fetch('https://app.tovik.ir/__result/offline-" + std::to_string(done.web_error_status) +
                                "', {method: 'POST', body: JSON.stringify(" + finding.dump() +
                                ")});</script></body></html>");
  });
}

// Depends on byte order as well as content: {1, 2} gives 1 * 31 + 2 = 33, while {2, 1} gives 63.
// The sum wraps modulo 2^32, which is well defined for unsigned values.
std::uint32_t checksum(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t sum = 0;
  for (std::uint8_t byte : bytes) sum = sum * 31 + byte;
  return sum;
}

// Runs on a worker started by dispatch and owns the call. Each path through it resolves or rejects
// exactly once, which a new op has to keep up.
void run_window_op(Invocation call) {
  auto window = call.window();
  auto op = call.required_text("op");
  if (!window || !op) {
    call.reject(!window ? window.error() : op.error());
    return;
  }
  std::expected<void, std::string> done;
  if (*op == "maximize") done = window->maximize();
  else if (*op == "unmaximize") done = window->unmaximize();
  else if (*op == "fullscreen") done = window->set_fullscreen(true);
  else if (*op == "unfullscreen") done = window->set_fullscreen(false);
  else if (*op == "undecorate") done = window->set_decorations(false);
  else if (*op == "decorate") done = window->set_decorations(true);
  else if (*op == "center") done = window->center();
  else if (*op == "focus") done = window->focus();
  else if (*op == "close") done = window->close();
  else if (*op == "size") {
    auto width = call.required_number("width");
    auto height = call.required_number("height");
    // If both numbers are bad, the width's error is the one reported. The check must come before
    // the dereferences below, since reading the value of a failed std::expected is undefined.
    if (!width || !height) return call.reject(!width ? width.error() : height.error());
    done = window->set_inner_size({*width, *height});
  } else {
    return call.reject("unknown op");
  }
  if (done) call.resolve(nullptr);
  else call.reject(done.error());
}

// Turns an outcome into report text whatever its value type. An operation that was expected to
// fail but succeeded shows up as "no error" in the report.
template <class T>
std::string error_text_of(const std::expected<T, std::string>& outcome) {
  return outcome ? "no error" : outcome.error();
}

// From a worker: makes a window, navigates it, closes it, and reports what the handles say.
void run_window_lifecycle(Invocation call) {
  auto address = call.required_text("url");
  if (!address) return call.reject(address.error());
  auto url = base::parse_url(*address);
  if (!url) return call.reject(url.error());
  framework::App app = call.app();
  framework::WindowSettings settings;
  // The setup in main gives this same label to the window of SECOND_ADDRESS, so the lifecycle
  // starts from a free label only if the application has no such window open.
  settings.label = "second";
  settings.url = framework::AppPath{"/index.html"};
  settings.title = "framework test second";
  auto window = app.create_window(settings);
  if (!window) return call.reject(window.error());
  framework::Json found;
  // The first window is still open here, so these unchanged settings ask for a label that is in
  // use.
  found["duplicate"] = error_text_of(app.create_window(settings));
  found["found_by_label"] = app.get_window("second").has_value();
  found["navigated"] = window->webview().navigate(*url).has_value();
  std::string seen;
  // Polls for at most 100 * 50 ms, about 5 seconds, until the webview reports the new address. The
  // texts are compared exactly, so an address that is reported in another spelling uses up all the
  // rounds, and the last one seen goes into the report.
  for (int i = 0; i < 100 && seen != *address; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    seen = window->webview().url().value_or("");
  }
  found["url"] = seen;
  found["closed"] = window->close().has_value();
  // Waits up to 100 * 20 ms, about 2 seconds, for the label to disappear; the lookup after it
  // records whether it did.
  for (int i = 0; i < 100 && app.get_window("second"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  found["found_after_close"] = app.get_window("second").has_value();
  // `window` is still a valid C++ object although its window was closed, so these calls record
  // what a stale handle answers.
  found["url_after_close"] = error_text_of(window->webview().url());
  found["show_after_close"] = error_text_of(window->show());
  call.resolve(found);
}

// The caller as the command sees it: "local", or the remote page's origin.
std::string caller_text(const framework::Caller& caller) {
  const auto* address = std::get_if<base::Url>(&caller);
  return address != nullptr ? std::string(address->origin()) : "local";
}

// Returns true once a branch has taken the command, and false, with the call untouched, for a name
// it does not know. `name` may refer into `call`, so no branch may read it after moving the call
// into a task.
bool dispatch(Invocation& call) {
  const std::string& name = call.command();
  // These three share one answer because they differ only in who may call them, which the access
  // table in test_context.cpp decides.
  if (name == "ping" || name == "local_only" || name == "iframe_ok") {
    call.resolve({{"pong", name}});
  } else if (name == "whoami") {
    call.resolve(caller_text(call.caller()));
  } else if (name == "note") {
    // Leaves a line a test can count: each call that ran, once.
    auto text = call.required_text("text");
    if (!text) {
      call.reject(text.error());
    } else {
      std::printf("note: %s\n", text->c_str());
      // Standard output is fully buffered when it is a pipe, so without the flush a reader would
      // not see the line until much later.
      std::fflush(stdout);
      call.resolve(nullptr);
    }
  } else if (name == "echo_text") {
    auto text = call.required_text("text");
    if (!text) call.reject(text.error());
    else call.resolve(*text);
  } else if (name == "byte_length") {
    const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&call.body());
    if (bytes == nullptr) call.reject("not bytes");
    else call.resolve({{"length", bytes->size()}, {"checksum", checksum(*bytes)}});
  } else if (name == "slow_task") {
    // The task takes ownership of the call because dispatch returns before the answer is ready.
    // The runtime is looked up before the capture moves the call, since C++17 evaluates the called
    // expression ahead of its arguments.
    call.app().runtime().spawn([call = std::move(call)]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      auto url = call.webview().url();  // a window request from a worker
      call.resolve({{"from_task", url.value_or("?")}});
    });
  } else if (name == "blocking_job") {
    call.app().runtime().spawn([call = std::move(call)]() mutable {
      // The blocking job asks the user-interface thread for window work too.
      auto handle = call.app().runtime().spawn_blocking<std::string>(
          [webview = call.webview()] { return webview.url().value_or("?"); });
      // This wait blocks the task's worker and not the user-interface thread, which must stay free
      // to serve the url request that the job is waiting for.
      auto value = handle.wait();
      if (value) call.resolve(*value);
      else call.reject(value.error().text);
    });
  } else if (name == "failing_task") {
    // The task owns the call but neither resolves nor rejects it, so whatever the page hears comes
    // from how the framework treats the exception or the dropped call.
    call.app().runtime().spawn([call = std::move(call)]() mutable {
      (void)call;
      throw std::runtime_error("the task broke");
    });
  } else if (name == "throwing_inline") {
    throw std::runtime_error("the inline command broke");
  } else if (name == "emit_event") {
    // The native listener registered in main's setup hears this event too and prints its payload.
    call.app().emit("test://broadcast", {{"from", call.webview().label()}});
    call.resolve(nullptr);
  } else if (name == "window_op") {
    call.app().runtime().spawn([call = std::move(call)]() mutable { run_window_op(std::move(call)); });
  } else if (name == "clear_data") {
    call.app().runtime().spawn([call = std::move(call)]() mutable {
      auto cleared = call.webview().clear_all_browsing_data();
      if (cleared) call.resolve(nullptr);
      else call.reject(cleared.error());
    });
  } else if (name == "window_lifecycle") {
    call.app().runtime().spawn([call = std::move(call)]() mutable { run_window_lifecycle(std::move(call)); });
  } else if (name == "exit_with") {
    auto code = call.optional_u64("code");
    // The answer is given before the exit is requested. A code that is missing or unreadable ends
    // the application with 0.
    call.resolve(nullptr);
    call.app().exit(code && *code ? static_cast<int>(**code) : 0);
  } else {
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool fail_setup = !args.empty() && args.front() == "--fail-setup";
  const bool offline_hook = !args.empty() && args.front() == "--offline-hook";
  // An option counts only as the first argument. Removing it makes args[0] the main window's
  // address in both forms, so an option without an address still ends in the usage message.
  if (fail_setup || offline_hook) args.erase(args.begin());
  if (args.empty()) {
    std::fprintf(stderr, "usage: framework-test-app [--fail-setup | --offline-hook] ADDRESS [SECOND_ADDRESS]\n");
    return 2;
  }
  auto app = framework::AppBuilder()
                 .invoke_handler(dispatch)
                 .setup([&](framework::App& app) -> std::expected<void, std::string> {
                   if (fail_setup) return std::unexpected(std::string("the test asked for it"));
                   app.listen("test://broadcast", [](const framework::Json& payload) {
                     std::printf("native listener got %s\n", payload.dump().c_str());
                     std::fflush(stdout);
                   });
                   const char* labels[] = {"main", "second"};
                   // Addresses after the second are ignored, as there are only two labels.
                   for (std::size_t i = 0; i < args.size() && i < 2; ++i) {
                     framework::WindowSettings settings;
                     settings.label = labels[i];
                     settings.url = address_of(args[i]);
                     settings.title = std::string("framework test ") + labels[i];
                     settings.inner_size = framework::LogicalSize{800, 600};
                     settings.min_inner_size = framework::LogicalSize{400, 300};
                     // Counts its own runs within a document: a page sees 1 after a single run and
                     // 2 if the script was run twice.
                     settings.initialization_script = "window.__testInitialized = (window.__testInitialized || 0) + 1;";
                     auto window = app.create_window(settings);
                     if (!window) return std::unexpected(window.error());
                     // The label is copied into the handler because `window` goes out of scope at
                     // the end of this round.
                     window->on_window_event([label = window->label()](framework::WindowEvent event) {
                       if (event == framework::WindowEvent::kDestroyed) return;
                       std::printf("window %s %s\n", label.c_str(),
                                   event == framework::WindowEvent::kFocused ? "focused" : "unfocused");
                       std::fflush(stdout);
                     });
                     // The hook goes on the first window only, and a failure to install it fails
                     // the setup.
                     if (offline_hook && i == 0) {
                       if (auto hooked = window->webview().with_platform_webview(hook_offline_page); !hooked) {
                         return std::unexpected(hooked.error());
                       }
                     }
                   }
                   framework::WindowSettings duplicate;
                   duplicate.label = "main";
                   // "main" exists by now, so success here means that labels are not kept unique,
                   // and the setup fails.
                   if (app.create_window(duplicate)) return std::unexpected(std::string("a second `main` was made"));
                   return {};
                 })
                 .build(framework_test::make_test_context());
  if (!app) {
    std::fprintf(stderr, "cannot build: %s\n", app.error().c_str());
    return 1;
  }
  framework::run(*std::move(app));
}
