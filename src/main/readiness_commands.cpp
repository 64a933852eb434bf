#include "main/readiness_commands.h"

#include <optional>
#include <string>
#include <utility>

#include "main/own_page.h"

namespace {

// The calling window, taken like an argument; nothing (the call rejected) when it cannot
// be had or does not show the application's own page.
std::optional<framework::Window> own_calling_window(framework::Invocation& call, std::string refusal) {
  auto window = call.window();
  if (!window) {
    call.reject(window.error());
    return std::nullopt;
  }
  if (!is_own_page(call)) {
    call.reject(std::move(refusal));
    return std::nullopt;
  }
  return *window;
}

}  // namespace

void tovik_app_ready(framework::Invocation& call) {
  if (own_calling_window(call, "ready: not the application's own page")) call.resolve(nullptr);
}

void tovik_gate_open(framework::Invocation& call) {
  const auto window = own_calling_window(call, "gate: not the application's own page");
  if (!window) return;
  if (auto shown = window->show(); !shown) {
    call.reject(shown.error());
    return;
  }
  call.resolve(nullptr);
}
