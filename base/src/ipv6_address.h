#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace base {

using Ipv6Address = std::array<std::uint16_t, 8>;

// The IPv6 parser, for the text between the brackets: hex pieces, one "::"
// compression, and an optional dotted IPv4 tail.
std::expected<Ipv6Address, std::string> parse_ipv6(std::string_view input);
// Lower-case hex pieces without leading zeros, the first longest run of two or
// more zero pieces written as "::"; no brackets.
std::string serialize_ipv6(const Ipv6Address& address);

}  // namespace base
