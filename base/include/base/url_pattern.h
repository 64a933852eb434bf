#pragma once

#include <array>
#include <expected>
#include <string>
#include <string_view>

#include "base/url.h"
#include "base/url_pattern_component.h"

namespace base {

// A URL pattern compiled from a constructor string of the URL Pattern standard,
// limited to literal text and the "*" wildcard in each component. The filling
// rules for remote access patterns apply: a host without a port matches only
// the default port; an absent or empty search or hash, and an absent, empty or
// "/" path, match anything; a component left out matches anything.
class UrlPattern {
 public:
  // Refuses syntax the system never uses (named groups, regular expressions,
  // "{ }" groups, modifiers) with an error text, and a text without a protocol.
  static std::expected<UrlPattern, std::string> compile(std::string_view source);

  // Allocation-free.
  bool matches(const Url& url) const;
  std::string_view source() const { return source_; }

  // Each component as a pattern, after filling and canonicalisation.
  std::string_view protocol() const { return component(kProtocol); }
  std::string_view username() const { return component(kUsername); }
  std::string_view password() const { return component(kPassword); }
  std::string_view hostname() const { return component(kHostname); }
  std::string_view port() const { return component(kPort); }
  std::string_view pathname() const { return component(kPathname); }
  std::string_view search() const { return component(kSearch); }
  std::string_view hash() const { return component(kHash); }

 private:
  enum Index { kProtocol, kUsername, kPassword, kHostname, kPort, kPathname, kSearch, kHash, kCount };
  std::string_view component(Index index) const { return components_[index].pattern_text(); }

  std::string source_;
  std::array<UrlPatternComponent, kCount> components_;
};

}  // namespace base
