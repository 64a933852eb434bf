/*
 * Assembles the context that the end-to-end application is built with: an in-memory page, a
 * generated icon and an access table. The rule helpers compile their patterns through or_die, so a
 * bad pattern aborts at start-up instead of leaving a rule out. make_test_context then combines
 * those rules per command key.
 */
#include "test_context.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace framework_test {
namespace {

// settle turns a rejection into {err: ...}, so a refused command becomes part of the report
// instead of ending the script before it is sent.
constexpr std::string_view kLocalPage = R"(<!doctype html>
<html><body><h1>local page</h1><script>
(async () => {
  const shell = window.__DESKTOP_SHELL__;
  const report = (key, value) => fetch('https://app.tovik.ir/__result/' + key,
      {method: 'POST', body: JSON.stringify(value)});
  const settle = (p) => p.then((v) => ({ok: v}), (e) => ({err: e}));
  await report('local', {
    local_only: await settle(shell.core.invoke('local_only')),
    ping: await settle(shell.core.invoke('ping')),
    name: await settle(shell.app.name()),
  });
})();
</script></body></html>)";

// A 4 x 4 icon of one colour, top-down RGBA.
constexpr auto kIconPixels = [] {
  // Four bytes for each of 16 pixels make 64, hence the loop's step of 4.
  std::array<std::uint8_t, 4 * 4 * 4> pixels{};
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    pixels[i] = 0xd0;
    pixels[i + 1] = 0x40;
    pixels[i + 2] = 0x20;
    pixels[i + 3] = 0xff;
  }
  return pixels;
}();

class TestAssets final : public framework::AssetProvider {
 public:
  std::optional<std::string> get(std::string_view path) const override {
    if (path == "/index.html") return std::string(kLocalPage);
    return std::nullopt;
  }
  std::vector<std::string_view> paths() const override { return {"/index.html"}; }
  std::vector<std::string_view> csp_hashes(std::string_view) const override { return {}; }
};

template <class T>
T or_die(std::expected<T, std::string> value) {
  if (!value) {
    std::fprintf(stderr, "test context: %s\n", value.error().c_str());
    std::abort();
  }
  return *std::move(value);
}

// Covers only the two window labels that the test application uses; a window with another label
// gets nothing from these rules.
framework::AccessRule rule(framework::CallerContext context) {
  framework::AccessRule made;
  made.window_labels = {or_die(base::GlobPattern::compile("main")), or_die(base::GlobPattern::compile("second"))};
  made.context = std::move(context);
  return made;
}

framework::AccessRule remote(std::string_view pattern) {
  return rule(or_die(base::UrlPattern::compile(pattern)));
}

}  // namespace

framework::AppContext make_test_context() {
  framework::AppContext context;
  context.config.product_name = "Framework Test";
  context.config.version = "0.1.0";
  context.config.identifier = "ir.example.framework-test";
  context.config.with_global_page_api = true;
  context.package_info.name = "framework-test";
  context.assets = std::make_unique<TestAssets>();
  context.default_window_icon = {kIconPixels, 4, 4};
  context.page_api_scripts = {framework::page_api_script()};
  auto& table = context.access.table;
  table.has_app_manifest = true;
  // "unknown_command" is granted although dispatch does not handle it, so a call to it passes the
  // access check and reaches the dispatcher's false return.
  const char* platform_keys[] = {"ping", "echo_text", "byte_length", "slow_task", "blocking_job", "failing_task", "throwing_inline",
                                 "emit_event", "window_op", "exit_with", "clear_data", "window_lifecycle", "unknown_command",
                                 "plugin:event|listen", "plugin:event|unlisten", "plugin:event|emit",
                                 "plugin:event|emit_to", "plugin:app|name", "plugin:app|version",
                                 "plugin:app|identifier", "plugin:app|toolkit_version", "plugin:app|bogus",
                                 "plugin:tray|new", "note"};
  for (const char* key : platform_keys) {
    // Each key gets one rule for local pages and one for the platform host, so either kind of
    // caller is enough.
    table.allowed[key] = {rule(framework::LocalContext{}), remote("https://app.tovik.ir")};
  }
  table.allowed["local_only"] = {rule(framework::LocalContext{})};
  table.allowed["iframe_ok"] = {remote("https://other.example")};
  // Must follow the loop, whose assignment would replace this third rule.
  table.allowed["byte_length"].push_back(remote("https://other.example"));
  table.allowed["whoami"] = {rule(framework::LocalContext{}), remote("https://app.tovik.ir"),
                             remote("https://other.example")};
  return context;
}

}  // namespace framework_test
