#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace base {

// The host parser: an IPv6 address in brackets, an opaque host (for URLs of
// schemes that are not special), or a domain that becomes ASCII or an IPv4
// address. The host, serialized, replaces host.
std::expected<void, std::string> parse_host(std::string_view input, bool is_opaque, std::string& host);

}  // namespace base
