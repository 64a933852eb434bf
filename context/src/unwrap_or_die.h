#pragma once

#include <cstdio>
#include <cstdlib>
#include <expected>
#include <string>
#include <string_view>
#include <utility>

namespace context {

// A compiled-in value that does not parse is a broken build: say which parse
// failed and why on standard error, and end the process at once.
template <typename T>
T unwrap_or_die(std::expected<T, std::string> result, std::string_view what) {
  if (!result) {
    std::string message = "called `Result::unwrap()` on an `Err` value: ";
    message.append(what).append(": ").append(result.error()).append("\n");
    std::fputs(message.c_str(), stderr);
    std::abort();
  }
  return std::move(*result);
}

}  // namespace context
