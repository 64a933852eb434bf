#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "framework/invocation.h"

namespace framework {

// The page's text for a required member the body lacks:
// "invalid args `{key}` for command `{command}`: command {command} missing required key {key}".
std::string missing_key_text(std::string_view command, std::string_view key);

// Named members of a call's argument body. Every failure is the page's full text,
// "invalid args `{key}` for command `{command}`: {reason}".
class InvokeArguments {
 public:
  InvokeArguments(const InvokeBody& body, std::string_view command) : body_(body), command_(command) {}

  std::expected<std::string, std::string> required_text(std::string_view key) const;
  // As required_text, without a copy: the view is into the body and valid as long as it is.
  std::expected<std::string_view, std::string> required_text_view(std::string_view key) const;
  std::expected<std::optional<std::string>, std::string> optional_text(std::string_view key) const;
  std::expected<double, std::string> required_number(std::string_view key) const;
  std::expected<std::optional<double>, std::string> optional_number(std::string_view key) const;
  std::expected<std::optional<float>, std::string> optional_f32(std::string_view key) const;
  std::expected<std::optional<std::uint64_t>, std::string> optional_u64(std::string_view key) const;

 private:
  // The member, nullptr when it is absent; a failure for a bytes body.
  std::expected<const Json*, std::string> member(std::string_view key) const;
  template <class T, class Convert>
  std::expected<T, std::string> required(std::string_view key, Convert convert) const;
  template <class T, class Convert>
  std::expected<std::optional<T>, std::string> optional(std::string_view key, Convert convert) const;
  std::string failure(std::string_view key, std::string_view reason) const;

  const InvokeBody& body_;
  std::string command_;
};

}  // namespace framework
