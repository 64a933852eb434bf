#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// One component of a URL pattern: literal text and "*" wildcards, each "*"
// matching any run of characters. Matching is allocation-free.
class UrlPatternComponent {
 public:
  // Turns a literal piece into its canonical form; `whole` says the piece is the
  // entire component (no wildcard beside it).
  using Canonicalizer = std::function<std::expected<std::string, std::string>(std::string_view literal, bool whole)>;

  // `text` is the component as written in a pattern: "\" escapes the next
  // character, "*" is a wildcard; anything else of the pattern syntax is refused.
  static std::expected<UrlPatternComponent, std::string> compile(std::string_view text,
                                                                 const Canonicalizer& canonicalize);

  bool matches(std::string_view value) const;
  // The component as a pattern again, literals canonical and escaped where needed.
  const std::string& pattern_text() const { return pattern_text_; }
  bool has_wildcard() const { return segments_.size() > 1; }

 private:
  // Literal segments between the wildcards: segments_[0] * segments_[1] * ... ;
  // a single segment means the component has no wildcard.
  std::vector<std::string> segments_{std::string()};
  std::string pattern_text_;
};

}  // namespace base
