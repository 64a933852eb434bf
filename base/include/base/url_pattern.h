#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "base/url.h"

namespace base {

// A URL pattern compiled from a constructor string of the URL Pattern standard,
// limited to literal text and the "*" wildcard in each component. The filling
// rules for remote access patterns apply: a host without a port matches only
// the default port; an absent or empty search or hash, and an absent, empty or
// "/" path, match anything.
class UrlPattern {
 public:
  // Refuses syntax the system never uses (named groups, regular expressions,
  // "{ }" groups, modifiers) with an error text.
  static std::expected<UrlPattern, std::string> compile(std::string_view source);

  bool matches(const Url& url) const;
  std::string_view source() const { return source_; }

  // Implementation-defined compiled form follows.
 private:
  std::string source_;
};

}  // namespace base
