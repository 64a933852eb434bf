#include "main/window_commands.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "base/process.h"
#include "base/system_error.h"
#include "base/url.h"
#include "framework/app.h"
#include "main/init_scripts.h"
#include "main/panel_address.h"
#include "main/panel_host.h"
#include "main/window_label.h"

namespace {

constexpr double kDefaultWidth = 1280;
constexpr double kDefaultHeight = 800;
constexpr char kDefaultFurtherTitle[] = "توویک";

struct SizeLimits {
  double min_width, max_width, min_height, max_height;
};
constexpr SizeLimits kWindowCtlLimits{320, 7680, 240, 4320};
constexpr SizeLimits kOpenWindowLimits{480, 7680, 360, 4320};

framework::LogicalSize limited_size(std::optional<double> width, std::optional<double> height,
                                    const SizeLimits& limits) {
  return {std::clamp(width.value_or(kDefaultWidth), limits.min_width, limits.max_width),
          std::clamp(height.value_or(kDefaultHeight), limits.min_height, limits.max_height)};
}

// Runs one `tovik_window_ctl` operation on `window`; the failures of the steps that
// only prepare the named step are ignored.
std::expected<void, std::string> run_window_op(const framework::Window& window, std::string_view op,
                                               framework::LogicalSize size) {
  if (op == "size") {
    (void)window.set_fullscreen(false);
    (void)window.unmaximize();
    auto sized = window.set_inner_size(size);
    (void)window.center();
    return sized;
  }
  if (op == "close") return window.close();
  if (op == "front") {
    (void)window.show();
    return window.focus();
  }
  if (op == "framed") return window.set_decorations(true);
  if (op == "frameless") return window.set_decorations(false);
  if (op == "maximize") return window.maximize();
  if (op == "fullscreen") return window.set_fullscreen(true);
  return std::unexpected(std::string("tovik_window_ctl: unknown op"));
}

}  // namespace

void tovik_window_ctl(framework::Invocation& call) {
  const auto op = call.required_text("op");
  if (!op) return call.reject(op.error());
  const auto width = call.optional_number("width");
  if (!width) return call.reject(width.error());
  const auto height = call.optional_number("height");
  if (!height) return call.reject(height.error());
  const auto window = call.window();
  if (!window) return call.reject(window.error());

  const auto done = run_window_op(*window, *op, limited_size(*width, *height, kWindowCtlLimits));
  if (!done) return call.reject(done.error());
  call.resolve(nullptr);
}

void tovik_open_window(framework::Invocation& call) {
  const auto url = call.required_text("url");
  if (!url) return call.reject(url.error());
  const auto width = call.optional_number("width");
  if (!width) return call.reject(width.error());
  const auto height = call.optional_number("height");
  if (!height) return call.reject(height.error());
  const auto label = call.optional_text("label");
  if (!label) return call.reject(label.error());
  const auto title = call.optional_text("title");
  if (!title) return call.reject(title.error());

  const auto panel = base::parse_url(panel_address);
  if (!panel) return call.reject("tovik_open_window: no panel address");
  auto address = base::parse_url(*url);
  if (!address) return call.reject("tovik_open_window: bad address");
  if (!is_on_panel_host(*address, *panel)) return call.reject("tovik_open_window: foreign host refused");

  const framework::App app = call.app();
  const std::string window_label = further_window_label(*label);
  if (const auto existing = app.get_window(window_label)) {
    (void)existing->show();
    (void)existing->focus();
    return call.resolve(nullptr);
  }

  framework::WindowSettings settings;
  settings.label = window_label;
  settings.url = std::move(*address);
  settings.title = title->value_or(kDefaultFurtherTitle);
  settings.focused = true;
  settings.inner_size = limited_size(*width, *height, kOpenWindowLimits);
  settings.initialization_script = further_window_init_script(panel->href());
  const auto created = app.create_window(std::move(settings));
  if (!created) return call.reject(created.error());
  (void)created->focus();
  call.resolve(nullptr);
}

void tovik_open_app_window(framework::Invocation& call) {
  const auto url = call.required_text("url");
  if (!url) return call.reject(url.error());

  const auto panel = base::parse_url(panel_address);
  if (!panel) return call.reject("tovik_open_app_window: no panel address");
  const auto address = base::parse_url(*url);
  if (!address) return call.reject("bad address");
  if (!is_on_panel_host(*address, *panel)) return call.reject("foreign host refused");

  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return call.reject(base::system_error_text(error.value()));
  const base::ProcessOptions inherit_all{.stdin_mode = base::StreamMode::kInherit,
                                         .stdout_mode = base::StreamMode::kInherit,
                                         .stderr_mode = base::StreamMode::kInherit};
  const auto started = base::spawn_detached(executable.native(), {std::string(address->href())}, inherit_all);
  if (!started) return call.reject(started.error());
  call.resolve(nullptr);
}
