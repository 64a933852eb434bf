#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// A whole-text glob: "*", "?", "[set]" with ranges and "[!set]"; case-sensitive;
// "/" and "\" count as the same character. Characters are code points of UTF-8
// text; a byte that is not part of valid UTF-8 matches only itself.
class GlobPattern {
 public:
  // Refuses an unclosed "[" and a range whose end lies before its start.
  static std::expected<GlobPattern, std::string> compile(std::string_view source);

  // Allocation-free.
  bool matches(std::string_view text) const;
  std::string_view source() const { return source_; }

 private:
  enum class TokenKind : std::uint8_t { kLiteral, kAnyOne, kAnyRun, kSet };
  struct Token {
    TokenKind kind;
    char32_t code_point;  // kLiteral only
    std::uint32_t range_begin;  // kSet only: its ranges in ranges_
    std::uint32_t range_count;
    bool inverted;
  };
  struct Range {
    char32_t low;
    char32_t high;
  };

  bool token_matches(const Token& token, char32_t c) const;
  bool set_matches(const Token& set, char32_t c) const;

  std::string source_;
  std::vector<Token> tokens_;
  std::vector<Range> ranges_;
};

}  // namespace base
