#include "framework/invocation.h"

#include "framework/app.h"
#include "invocation_state.h"
#include "invoke_arguments.h"

namespace framework {

Invocation::Invocation(std::unique_ptr<State> state) : state_(std::move(state)) {}
Invocation::Invocation(Invocation&&) noexcept = default;

Invocation& Invocation::operator=(Invocation&& other) noexcept {
  if (this != &other) {
    settle(std::unexpected(std::string(kUnsettledReplyText)));
    state_ = std::move(other.state_);
  }
  return *this;
}

Invocation::~Invocation() { settle(std::unexpected(std::string(kUnsettledReplyText))); }

const std::string& Invocation::command() const { return state_->command; }
const InvokeBody& Invocation::body() const { return state_->body; }
WebView Invocation::webview() const { return state_->webview; }
App Invocation::app() const { return state_->app; }

std::expected<Window, std::string> Invocation::window() const {
  if (auto window = state_->webview.window()) return *window;
  return std::unexpected("the window of web view " + state_->webview.label() + " is gone");
}

std::expected<std::string, std::string> Invocation::required_text(std::string_view key) const {
  return InvokeArguments(state_->body, state_->command).required_text(key);
}
std::expected<std::string_view, std::string> Invocation::required_text_view(std::string_view key) const {
  return InvokeArguments(state_->body, state_->command).required_text_view(key);
}
std::expected<std::optional<std::string>, std::string> Invocation::optional_text(std::string_view key) const {
  return InvokeArguments(state_->body, state_->command).optional_text(key);
}
std::expected<double, std::string> Invocation::required_number(std::string_view key) const {
  return InvokeArguments(state_->body, state_->command).required_number(key);
}
std::expected<std::optional<double>, std::string> Invocation::optional_number(std::string_view key) const {
  return InvokeArguments(state_->body, state_->command).optional_number(key);
}
std::expected<std::optional<float>, std::string> Invocation::optional_f32(std::string_view key) const {
  return InvokeArguments(state_->body, state_->command).optional_f32(key);
}
std::expected<std::optional<std::uint64_t>, std::string> Invocation::optional_u64(std::string_view key) const {
  return InvokeArguments(state_->body, state_->command).optional_u64(key);
}

void Invocation::resolve(Json value) { settle(std::move(value)); }
void Invocation::reject(std::string error) { settle(std::unexpected(std::move(error))); }

void Invocation::settle(CommandResult result) {
  if (!state_ || state_->settled) return;
  state_->settled = true;
  state_->reply(std::move(result));
}

bool Invocation::settled() const { return !state_ || state_->settled; }

}  // namespace framework
