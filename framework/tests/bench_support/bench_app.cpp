#include "bench_app.h"

#include <cstdio>
#include <future>
#include <mutex>
#include <optional>
#include <thread>

#include "base/glob.h"
#include "base/process.h"
#include "bench_page.h"

namespace framework_bench {
namespace {

// The page asks for its listener before it sends bench_ready, and the noop call and the 200 ms
// pause between them leave time for it to be registered. Kind base64 times decode with a payload
// made once per run; any other kind times noop with empty arguments.
const std::string kPage = R"(<!doctype html><html><body><h1>idle</h1><script>)" + std::string(kMeasureScript) + R"(
const shell = window.__DESKTOP_SHELL__;
const call = (name, args) => shell.core.invoke(name, args);
shell.event.listen('bench://run', async (event) => {
  const {kind, calls, size} = event.payload;
  const args = kind === 'base64' ? {data: base64Of(size)} : {};
  call('bench_report', await measure(kind === 'base64' ? 'decode' : 'noop', args, calls));
});
call('noop', {}).then(() => new Promise((r) => setTimeout(r, 200))).then(() => call('bench_ready', {}));
</script></body></html>)";

class PageAssets final : public framework::AssetProvider {
 public:
  std::optional<std::string> get(std::string_view path) const override {
    return path == "/index.html" ? std::optional<std::string>(kPage) : std::nullopt;
  }
  std::vector<std::string_view> paths() const override { return {"/index.html"}; }
  std::vector<std::string_view> csp_hashes(std::string_view) const override { return {}; }
};

framework::AppContext bench_context() {
  framework::AppContext context;
  context.config.identifier = "ir.example.framework-bench";
  context.config.version = "0.0.0";
  context.config.with_global_page_api = true;
  context.assets = std::make_unique<PageAssets>();
  context.page_api_scripts = {framework::page_api_script()};
  context.access.table.has_app_manifest = true;
  framework::AccessRule local;
  local.window_labels = {*base::GlobPattern::compile("main")};
  local.context = framework::LocalContext{};
  // Each command that the page calls needs an entry here, including the one behind
  // shell.event.listen.
  for (const char* key : {"noop", "decode", "bench_ready", "bench_report", "plugin:event|listen"}) {
    context.access.table.allowed[key] = {local};
  }
  return context;
}

// The mutex guards report, which the measuring thread fills and the bench_report command empties.
struct Shared {
  std::optional<framework::App> app;
  std::promise<void> ready;
  std::mutex mutex;
  std::optional<std::promise<framework::Json>> report;
};

Shared& shared() {
  static Shared instance;
  return instance;
}

}  // namespace

PageResult BenchApp::measure(std::string_view kind, int calls, std::size_t size) {
  std::future<framework::Json> done;
  {
    std::lock_guard lock(shared().mutex);
    // The promise must be in place before the event goes out: a report that finds the slot empty
    // is dropped, and get() below would wait for ever. The lock ends before that wait because
    // bench_report needs it.
    shared().report.emplace();
    done = shared().report->get_future();
  }
  app().emit("bench://run", {{"kind", kind}, {"calls", calls}, {"size", size}});
  const framework::Json r = done.get();
  // A figure missing from the report becomes 0.0.
  return {r.value("median_ms", 0.0), r.value("mean_ms", 0.0), r.value("total_ms", 0.0)};
}

framework::App& BenchApp::app() { return *shared().app; }

[[noreturn]] void run_bench_app(std::function<bool(framework::Invocation&)> commands,
                                std::function<int(BenchApp&)> body) {
  auto dispatcher = [commands = std::move(commands)](framework::Invocation& call) {
    if (call.command() == "noop") {
      call.resolve(nullptr);
    } else if (call.command() == "bench_ready") {
      call.resolve(nullptr);
      // A promise can be fulfilled only once, so the page must send bench_ready a single time.
      shared().ready.set_value();
    } else if (call.command() == "bench_report") {
      call.resolve(nullptr);
      std::lock_guard lock(shared().mutex);
      if (shared().report) shared().report->set_value(std::get<framework::Json>(call.body()));
      // Emptying the slot keeps a repeated report from setting the same promise twice, which would
      // throw.
      shared().report.reset();
    } else {
      // decode arrives here, so a caller that measures base64 has to answer it in commands.
      return commands(call);
    }
    return true;
  };
  auto app = framework::AppBuilder()
                 .invoke_handler(dispatcher)
                 .setup([body = std::move(body)](framework::App& app) -> std::expected<void, std::string> {
                   framework::WindowSettings settings;
                   settings.label = "main";
                   settings.title = "framework bench";
                   settings.inner_size = framework::LogicalSize{800, 600};
                   if (auto window = app.create_window(settings); !window) return std::unexpected(window.error());
                   // body blocks on answers from the page, so it gets a thread of its own and
                   // setup returns at once. Its result becomes the exit code.
                   std::thread([body] {
                     shared().ready.get_future().wait();
                     BenchApp bench;
                     const int code = body(bench);
                     bench.app().exit(code);
                   }).detach();
                   return {};
                 })
                 .build(bench_context());
  if (!app) {
    std::fprintf(stderr, "cannot build the bench application: %s\n", app.error().c_str());
    std::exit(1);
  }
  // Stored before run takes over, because BenchApp::app() reads this copy and control does not
  // come back from run.
  shared().app = *app;
  framework::run(*std::move(app));
}

namespace {

std::expected<framework::Json, std::string> json_line_of(const std::string& program,
                                                        const std::vector<std::string>& args) {
  auto output = base::run_and_wait(program, args,
                                   {base::StreamMode::kNull, base::StreamMode::kCapture, base::StreamMode::kNull});
  if (!output) return std::unexpected(output.error());
  // With false as the last argument, malformed text gives a discarded value instead of an
  // exception; the error then carries the output that could not be parsed.
  framework::Json parsed = framework::Json::parse(output->stdout_bytes, nullptr, false);
  if (parsed.is_discarded()) return std::unexpected(program + " printed no result: " + output->stdout_bytes);
  return parsed;
}

}  // namespace

std::expected<framework::Json, std::string> run_bare_webview(const std::vector<std::string>& args) {
  return json_line_of(FRAMEWORK_BARE_WEBVIEW, args);
}

}  // namespace framework_bench
