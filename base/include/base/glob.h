#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace base {

// A whole-text glob: "*", "?", "[set]" with ranges and "[!set]"; case-sensitive;
// "/" and "\" count as the same character.
class GlobPattern {
 public:
  static std::expected<GlobPattern, std::string> compile(std::string_view source);

  bool matches(std::string_view text) const;
  std::string_view source() const { return source_; }

 private:
  std::string source_;
};

}  // namespace base
