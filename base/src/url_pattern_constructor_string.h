#pragma once

#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace base {

enum class UrlPatternPart : std::size_t { kProtocol, kUsername, kPassword, kHostname, kPort, kPathname, kSearch, kHash };
inline constexpr std::size_t kUrlPatternPartCount = 8;

// The component texts that a constructor string names, as written; a component
// the text leaves out is absent.
using UrlPatternParts = std::array<std::optional<std::string>, kUrlPatternPartCount>;

// Splits a constructor string of the URL Pattern standard into its components.
// Without a base address the text must name a protocol.
std::expected<UrlPatternParts, std::string> parse_constructor_string(std::string_view source);

}  // namespace base
