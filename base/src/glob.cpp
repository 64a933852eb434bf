#include "base/glob.h"

#include <unicode/utf8.h>

namespace base {
namespace {

// Both separators compare as this one.
constexpr char32_t kSeparator = U'/';

// A code point of the text or pattern; an ill-formed byte stands for itself,
// outside the Unicode range, so it only ever matches the same byte.
char32_t next_code_point(std::string_view text, std::size_t& at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  auto index = static_cast<std::int32_t>(at);
  const std::uint8_t first = bytes[index];
  if (first < 0x80) {
    at += 1;
    return first;
  }
  UChar32 c;
  U8_NEXT(bytes, index, length, c);
  if (c < 0) {
    at += 1;
    return 0x110000 + first;
  }
  at = static_cast<std::size_t>(index);
  return static_cast<char32_t>(c);
}

char32_t fold_separator(char32_t c) { return c == U'\\' ? kSeparator : c; }

}  // namespace

std::expected<GlobPattern, std::string> GlobPattern::compile(std::string_view source) {
  GlobPattern pattern;
  pattern.source_ = std::string(source);
  std::size_t at = 0;
  while (at < source.size()) {
    const char32_t c = next_code_point(source, at);
    if (c == U'*') {
      // Consecutive stars match what one star matches.
      if (pattern.tokens_.empty() || pattern.tokens_.back().kind != TokenKind::kAnyRun) {
        pattern.tokens_.push_back({TokenKind::kAnyRun, 0, 0, 0, false});
      }
    } else if (c == U'?') {
      pattern.tokens_.push_back({TokenKind::kAnyOne, 0, 0, 0, false});
    } else if (c == U'[') {
      Token set{TokenKind::kSet, 0, static_cast<std::uint32_t>(pattern.ranges_.size()), 0, false};
      std::size_t cursor = at;
      if (cursor < source.size() && source[cursor] == '!') {
        set.inverted = true;
        ++cursor;
      }
      bool closed = false;
      bool first = true;
      while (cursor < source.size()) {
        // A "]" right after the opening (or after "!") is a member, not the end.
        if (source[cursor] == ']' && !first) {
          ++cursor;
          closed = true;
          break;
        }
        first = false;
        const char32_t low = next_code_point(source, cursor);
        char32_t high = low;
        if (cursor + 1 < source.size() && source[cursor] == '-' && source[cursor + 1] != ']') {
          ++cursor;
          high = next_code_point(source, cursor);
          if (high < low) return std::unexpected("invalid range in character set: " + std::string(source));
        }
        pattern.ranges_.push_back({low, high});
      }
      if (!closed) return std::unexpected("unclosed character set: " + std::string(source));
      set.range_count = static_cast<std::uint32_t>(pattern.ranges_.size()) - set.range_begin;
      pattern.tokens_.push_back(set);
      at = cursor;
    } else {
      pattern.tokens_.push_back({TokenKind::kLiteral, fold_separator(c), 0, 0, false});
    }
  }
  return pattern;
}

bool GlobPattern::set_matches(const Token& set, char32_t c) const {
  // c is already folded; a set member is either separator as written.
  bool member = false;
  for (std::uint32_t i = set.range_begin; i < set.range_begin + set.range_count && !member; ++i) {
    const Range& range = ranges_[i];
    member = (range.low <= c && c <= range.high) ||
             (c == kSeparator && range.low <= U'\\' && U'\\' <= range.high);
  }
  return member != set.inverted;
}

bool GlobPattern::token_matches(const Token& token, char32_t c) const {
  switch (token.kind) {
    case TokenKind::kLiteral:
      return token.code_point == c;
    case TokenKind::kAnyOne:
      return true;
    case TokenKind::kSet:
      return set_matches(token, c);
    case TokenKind::kAnyRun:
      break;
  }
  return false;
}

bool GlobPattern::matches(std::string_view text) const {
  // Greedy walk that returns to the latest star on a mismatch: with stars that
  // match any run, retrying only the latest one is enough.
  std::size_t token = 0;
  std::size_t at = 0;
  std::size_t star_token = tokens_.size();
  std::size_t star_resume = 0;
  while (at < text.size()) {
    if (token < tokens_.size() && tokens_[token].kind == TokenKind::kAnyRun) {
      // A final star takes whatever is left.
      if (token + 1 == tokens_.size()) return true;
      star_token = token++;
      star_resume = at;
      continue;
    }
    std::size_t next = at;
    const char32_t c = fold_separator(next_code_point(text, next));
    if (token < tokens_.size() && token_matches(tokens_[token], c)) {
      ++token;
      at = next;
      continue;
    }
    if (star_token == tokens_.size()) return false;
    token = star_token + 1;
    next_code_point(text, star_resume);
    at = star_resume;
  }
  while (token < tokens_.size() && tokens_[token].kind == TokenKind::kAnyRun) ++token;
  return token == tokens_.size();
}

}  // namespace base
