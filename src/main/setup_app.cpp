#include "main/setup_app.h"

#include <utility>

#include "base/url.h"
#include "main/boot_language.h"
#include "main/display_name.h"
#include "main/fatal_stop.h"
#include "main/init_scripts.h"
#include "main/offline_page.h"
#include "main/update_slot.h"
#include "signin/shared_signin_switch.h"
#include "signin/signed_out_watcher.h"
#include "signin/start_handoff.h"

namespace {

bool is_web_address(const std::string& address) { return address.starts_with("http"); }

// The external address the main window opens, or the embedded placeholder page.
framework::WindowUrl main_window_url(const std::string& main_address) {
  if (!is_web_address(main_address)) return framework::AppPath{"/index.html"};
  auto parsed = base::parse_url(main_address);
  if (!parsed) fatal_stop("invalid start address: " + parsed.error());
  return std::move(*parsed);
}

framework::WindowSettings main_window_settings(const SetupValues& values, framework::WindowUrl url,
                                               const std::string& boot_language) {
  framework::WindowSettings settings;
  settings.label = "main";
  settings.url = std::move(url);
  settings.title = values.display_name;
  settings.inner_size = framework::LogicalSize{1280, 800};
  settings.min_inner_size = framework::LogicalSize{480, 360};
  settings.maximized = true;
  settings.visible = true;
  settings.initialization_script = main_window_init_script(values.start_address, boot_language);
  return settings;
}

}  // namespace

std::expected<void, std::string> setup_app(framework::App& app, const SetupValues& values) {
  app.manage(UpdateSlot{});
  const std::string main_address = start_handoff(values.start_address);
  framework::WindowUrl url = main_window_url(main_address);
  const std::string boot_language = read_boot_language(app.context().config, run_system_reg);
  auto window = app.create_window(main_window_settings(values, std::move(url), boot_language));
  if (!window) return std::unexpected(window.error());

  // The offline page retries the start address, never the hand-off address; a failed
  // request leaves the window without it.
  if (is_web_address(values.start_address)) {
    (void)window->webview().with_platform_webview(
        [name = product_display_name(), start = values.start_address](framework::PlatformWebView& view) {
          install_offline_hook(view, name, start);
        });
  }
  if (shared_signin_enabled()) install_signed_out_hooks(*window, values.start_address);
  return {};
}
