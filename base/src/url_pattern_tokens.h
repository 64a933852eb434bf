#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace base {

enum class UrlPatternTokenKind { kChar, kEscapedChar, kAsterisk, kModifier, kEnd };

// A token of URL pattern text. `value` is the character it stands for (for an
// escaped character the one after the backslash); `begin` is its offset in the text.
struct UrlPatternToken {
  UrlPatternTokenKind kind;
  std::size_t begin;
  std::string_view value;
};

// Splits pattern text into tokens, the last of kind kEnd. Refuses the syntax this
// system never uses: named groups, regular-expression groups and "{ }" groups.
std::expected<std::vector<UrlPatternToken>, std::string> tokenize_url_pattern(std::string_view text);

// The refusal of pattern syntax that this system does not support; `what` names it.
std::unexpected<std::string> unsupported_url_pattern_syntax(std::string_view what, std::string_view text);

}  // namespace base
