#include "host_parser.h"

#include "base/percent_encode.h"
#include "idna_domain_to_ascii.h"
#include "ipv4_address.h"
#include "ipv6_address.h"

namespace base {
namespace {

bool is_forbidden_host_code_point(char c) {
  switch (c) {
    case '\0': case '\t': case '\n': case '\r': case ' ': case '#': case '/': case ':': case '<':
    case '>': case '?': case '@': case '[': case '\\': case ']': case '^': case '|':
      return true;
    default:
      return false;
  }
}

std::expected<std::string, std::string> parse_opaque_host(std::string_view input) {
  for (const char c : input) {
    if (is_forbidden_host_code_point(c)) return std::unexpected("invalid host character");
  }
  return percent_encode(input, PercentEncodeSet::kC0Control);
}

}  // namespace

std::expected<std::string, std::string> parse_host(std::string_view input, bool is_opaque) {
  if (input.starts_with('[')) {
    if (input.size() < 2 || !input.ends_with(']')) return std::unexpected("unclosed IPv6 address");
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::unexpected(address.error());
    return "[" + serialize_ipv6(*address) + "]";
  }
  if (is_opaque) return parse_opaque_host(input);
  auto ascii_domain = domain_to_ascii(percent_decode(input));
  if (!ascii_domain || !ends_in_a_number(*ascii_domain)) return ascii_domain;
  const auto ipv4 = parse_ipv4(*ascii_domain);
  if (!ipv4) return std::unexpected(ipv4.error());
  return serialize_ipv4(*ipv4);
}

}  // namespace base
