#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace fuzz {

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The text before the first line feed and the text after it; all of it is the first part
// when there is none. Seeds stay readable: "pattern\naddress".
inline std::pair<std::string_view, std::string_view> split_at_line_feed(std::string_view text) {
  const auto line_feed = text.find('\n');
  if (line_feed == std::string_view::npos) return {text, {}};
  return {text.substr(0, line_feed), text.substr(line_feed + 1)};
}

// A broken property is a finding: abort so that the fuzzer keeps the input.
inline void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

// Every JSON reader of the system refuses a text that begins with a byte-order mark or holds
// a raw NUL byte, which no JSON text does.
inline void require_plain_json_text(std::string_view text) {
  require(!text.starts_with("\xEF\xBB\xBF"), "a text with a byte-order mark is refused");
  require(text.find('\0') == std::string_view::npos, "a text with a NUL byte is refused");
}

}  // namespace fuzz
