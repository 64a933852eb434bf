#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/json.h"

#include "framework/app.h"

namespace framework_bench {

struct PageResult {
  double median_ms = 0;
  double mean_ms = 0;
  double total_ms = 0;
};

// The benchmarks' handle on a running framework application with one local window.
class BenchApp {
 public:
  // Has the page make `calls` sequential calls: kind "noop" (an inline command that returns
  // null) or "base64" (the command "decode" with `size` bytes as base64 text in `data`).
  PageResult measure(std::string_view kind, int calls, std::size_t size = 0);
  framework::App& app();
};

// Runs the application on the calling (main) thread with `commands` as the extra dispatcher,
// and `body` on another thread once the page is ready; exits with body's result.
[[noreturn]] void run_bench_app(std::function<bool(framework::Invocation&)> commands,
                                std::function<int(BenchApp&)> body);

// Runs the bare-window baseline with `args` and reads the JSON line it prints.
std::expected<framework::Json, std::string> run_bare_webview(const std::vector<std::string>& args);

}  // namespace framework_bench
