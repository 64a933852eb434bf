#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace base {

// Domain to ASCII of the URL Standard (not strict): UTS #46 processing with
// CheckBidi and CheckJoiners on and hyphen, STD3 and DNS-length checks off, then
// refusal of an empty result or one with a forbidden domain code point.
// domain is UTF-8; ill-formed sequences count as U+FFFD. The result replaces ascii.
std::expected<void, std::string> domain_to_ascii(std::string_view domain, std::string& ascii);

}  // namespace base
