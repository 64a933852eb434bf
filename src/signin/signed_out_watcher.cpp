#include "signin/signed_out_watcher.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "base/system_error.h"
#include "base/url.h"
#include "main/fatal_stop.h"
#include "shared_signin/signin_folder.h"
#include "signin/last_seen_signed_out_at.h"
#include "signin/signin_log.h"

namespace {

constexpr auto kWatchInterval = std::chrono::milliseconds(1500);

void signed_out_watcher(framework::Window window, std::string address) {
  do {
    std::this_thread::sleep_for(kWatchInterval);
  } while (check_signed_out_elsewhere(window, address));
}

}  // namespace

bool check_signed_out_elsewhere(const framework::Window& window, const std::string& address) {
  const std::int64_t stamp = shared_signin::read_signed_out_at(shared_signin::signin_dir());
  const framework::WebView webview = window.webview();
  if (stamp <= last_seen_signed_out_at.load()) return webview.url().has_value();

  last_seen_signed_out_at.exchange(stamp);
  log_signin_line("signed out elsewhere: clearing this app's cookies and showing the sign-in wall");
  (void)webview.clear_all_browsing_data();
  const auto target = base::parse_url(address);
  return target && webview.navigate(*target).has_value();
}

void install_signed_out_hooks(const framework::Window& main_window, const std::string& start_address) {
  main_window.on_window_event([window = main_window, address = start_address](framework::WindowEvent event) {
    if (event == framework::WindowEvent::kFocused) (void)check_signed_out_elsewhere(window, address);
  });
  try {
    std::thread(signed_out_watcher, main_window, start_address).detach();
  } catch (const std::system_error& error) {
    fatal_stop("failed to spawn thread: " + base::system_error_text(error.code().value()));
  }
}
