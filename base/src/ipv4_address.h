#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace base {

// True when the last dot-separated part of a domain (a final empty part ignored)
// is a number in any IPv4 number form, so the domain must parse as an IPv4 address.
bool ends_in_a_number(std::string_view domain);
// The IPv4 parser: one to four parts, each decimal, octal ("0" prefix) or hex ("0x").
std::expected<std::uint32_t, std::string> parse_ipv4(std::string_view input);
std::string serialize_ipv4(std::uint32_t address);

}  // namespace base
