/*
 * Compiles the pattern text of one component into literal segments with a wildcard between
 * neighbours, and matches values against them. Each "*" token closes the current segment, so n
 * wildcards give n + 1 segments, and the first and last can be treated as fixed ends. Segments
 * that are not empty pass through the caller's canonicalizer, and a normalized pattern text is
 * rebuilt from the results.
 */
#include "base/url_pattern_component.h"

#include <utility>

#include "url_pattern_tokens.h"

namespace base {
namespace {

// Characters that would read as pattern syntax if written bare.
constexpr std::string_view kSyntaxCharacters = "*?+:(){}\\";

// Canonical literals have lost their escapes, so these are put back: a literal "+" is written as
// "\+" and reads as a literal again.
void append_escaped(std::string& out, std::string_view literal) {
  for (const char c : literal) {
    if (kSyntaxCharacters.find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
}

}  // namespace

std::expected<UrlPatternComponent, std::string> UrlPatternComponent::compile(std::string_view text,
                                                                           const Canonicalizer& canonicalize) {
  const auto tokens = tokenize_url_pattern(text);
  if (!tokens) return std::unexpected(tokens.error());
  // Starting with one segment keeps back() valid and lets an empty text compile to one empty
  // segment, which matches only the empty value.
  std::vector<std::string> raw_segments(1);
  // kEnd stands for "nothing before", so a leading "*" is not taken for a second one.
  UrlPatternTokenKind previous = UrlPatternTokenKind::kEnd;
  for (const UrlPatternToken& token : *tokens) {
    const UrlPatternTokenKind before = std::exchange(previous, token.kind);
    switch (token.kind) {
      case UrlPatternTokenKind::kChar:
      case UrlPatternTokenKind::kEscapedChar:
        raw_segments.back().append(token.value);
        break;
      case UrlPatternTokenKind::kAsterisk:
        // A second "*" would modify the first.
        if (before == UrlPatternTokenKind::kAsterisk) {
          return unsupported_url_pattern_syntax("modifier", text);
        }
        raw_segments.emplace_back();
        break;
      case UrlPatternTokenKind::kModifier:
        return unsupported_url_pattern_syntax("modifier", text);
      case UrlPatternTokenKind::kEnd:
        break;
    }
  }

  UrlPatternComponent component;
  component.segments_.clear();
  const bool whole = raw_segments.size() == 1;
  for (const std::string& raw : raw_segments) {
    if (!component.segments_.empty()) component.pattern_text_.push_back('*');
    // An empty segment skips the canonicalizer, which may refuse empty input, as
    // canonicalize_protocol does for a whole piece.
    if (raw.empty()) {
      component.segments_.emplace_back();
      continue;
    }
    auto canonical = canonicalize(raw, whole);
    if (!canonical) return std::unexpected(canonical.error());
    append_escaped(component.pattern_text_, *canonical);
    component.segments_.push_back(std::move(*canonical));
  }
  return component;
}

bool UrlPatternComponent::matches(std::string_view value) const {
  const std::string& first = segments_.front();
  if (segments_.size() == 1) return value == first;
  const std::string& last = segments_.back();
  // The size test keeps both ends from sharing characters: "a*a" must not match "a", although that
  // value starts and ends with "a".
  if (value.size() < first.size() + last.size() || !value.starts_with(first) || !value.ends_with(last)) return false;
  // Literals between wildcards: taking each at its leftmost place leaves the most
  // room for the rest.
  std::string_view middle = value.substr(first.size(), value.size() - first.size() - last.size());
  for (std::size_t i = 1; i + 1 < segments_.size(); ++i) {
    const std::size_t found = middle.find(segments_[i]);
    if (found == std::string_view::npos) return false;
    middle.remove_prefix(found + segments_[i].size());
  }
  return true;
}

}  // namespace base
