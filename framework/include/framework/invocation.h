#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/json.h"

#include "framework/window.h"

namespace framework {

class App;

// A command's outcome: its JSON value, or the error text that rejects the page's promise.
using CommandResult = std::expected<Json, std::string>;
// The argument body: a JSON value, or the raw bytes the page sent.
using InvokeBody = std::variant<Json, std::vector<std::uint8_t>>;

// One page call that passed the access check. Movable, not copyable; settled exactly
// once. An invocation destroyed unsettled settles its call with an error text.
class Invocation {
 public:
  struct State;
  explicit Invocation(std::unique_ptr<State> state);
  Invocation(Invocation&&) noexcept;
  Invocation& operator=(Invocation&&) noexcept;
  ~Invocation();

  const std::string& command() const;
  const InvokeBody& body() const;
  WebView webview() const;
  // The window holding the calling web view; an error text if it is not alone there.
  std::expected<Window, std::string> window() const;
  App app() const;

  // Argument extraction. Errors are the full page text:
  // "invalid args `{key}` for command `{command}`: {reason}".
  std::expected<std::string, std::string> required_text(std::string_view key) const;
  // As required_text, without a copy; the view is valid as long as this invocation.
  std::expected<std::string_view, std::string> required_text_view(std::string_view key) const;
  std::expected<std::optional<std::string>, std::string> optional_text(std::string_view key) const;
  std::expected<double, std::string> required_number(std::string_view key) const;
  std::expected<std::optional<double>, std::string> optional_number(std::string_view key) const;
  std::expected<std::optional<float>, std::string> optional_f32(std::string_view key) const;
  std::expected<std::optional<std::uint64_t>, std::string> optional_u64(std::string_view key) const;

  // Settles the call; later calls are ignored.
  void resolve(Json value);
  void reject(std::string error);
  void settle(CommandResult result);
  bool settled() const;

 private:
  std::unique_ptr<State> state_;
};

}  // namespace framework
