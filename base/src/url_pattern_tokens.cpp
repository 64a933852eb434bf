/*
 * Turns URL pattern text into tokens in one pass from left to right, one code point at a time, and
 * gives up at the first piece of syntax it refuses. The token values are views into the caller's
 * text, so that text must outlive the tokens. A kEnd token closes each successful result, even for
 * empty text.
 */
#include "url_pattern_tokens.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace base {
namespace {

// Length of the code point at `at`, one byte for an ill-formed sequence.
std::size_t code_point_length(std::string_view text, std::size_t at, UChar32& c) {
  auto index = static_cast<std::int32_t>(at);
  U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), index, static_cast<std::int32_t>(text.size()), c);
  return static_cast<std::size_t>(index) - at;
}

// The c >= 0 test keeps negative values, which mark an ill-formed sequence or no character at all,
// out of the ICU lookup.
bool starts_a_name(UChar32 c) { return c == '$' || c == '_' || (c >= 0 && u_hasBinaryProperty(c, UCHAR_ID_START)); }

}  // namespace

std::unexpected<std::string> unsupported_url_pattern_syntax(std::string_view what, std::string_view text) {
  return std::unexpected("unsupported URL pattern syntax (" + std::string(what) + "): " + std::string(text));
}

std::expected<std::vector<UrlPatternToken>, std::string> tokenize_url_pattern(std::string_view text) {
  std::vector<UrlPatternToken> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    UChar32 c;
    const std::size_t length = code_point_length(text, at, c);
    switch (c) {
      case '*':
        tokens.push_back({UrlPatternTokenKind::kAsterisk, at, text.substr(at, 1)});
        break;
      case '?':
      case '+':
        tokens.push_back({UrlPatternTokenKind::kModifier, at, text.substr(at, 1)});
        break;
      case '\\': {
        if (at + 1 >= text.size()) return std::unexpected("URL pattern ends in a backslash: " + std::string(text));
        UChar32 escaped;
        const std::size_t escaped_length = code_point_length(text, at + 1, escaped);
        tokens.push_back({UrlPatternTokenKind::kEscapedChar, at, text.substr(at + 1, escaped_length)});
        // The token begins at the backslash but its value starts one byte later: for "\*" at
        // offset 4, begin is 4, value is "*" and the next token begins at 6.
        at += 1 + escaped_length;
        continue;
      }
      case '{':
      case '}':
        return unsupported_url_pattern_syntax("group", text);
      case '(':
        return unsupported_url_pattern_syntax("regular expression", text);
      case ':': {
        // -1 stands for no character, so a colon at the end of the text is a plain kChar, as is
        // the one in ":80", while ":id" is refused.
        UChar32 next = -1;
        if (at + 1 < text.size()) code_point_length(text, at + 1, next);
        if (starts_a_name(next)) return unsupported_url_pattern_syntax("named group", text);
        tokens.push_back({UrlPatternTokenKind::kChar, at, text.substr(at, 1)});
        break;
      }
      default:
        tokens.push_back({UrlPatternTokenKind::kChar, at, text.substr(at, length)});
        break;
    }
    at += length;
  }
  tokens.push_back({UrlPatternTokenKind::kEnd, text.size(), {}});
  return tokens;
}

}  // namespace base
