#include "host_parser.h"

#include "base/percent_encode.h"
#include "host_code_points.h"
#include "idna_domain_to_ascii.h"
#include "ipv4_address.h"
#include "ipv6_address.h"

namespace base {
namespace {

std::expected<void, std::string> parse_opaque_host(std::string_view input, std::string& host) {
  for (const char c : input) {
    if (is_forbidden_host_code_point(c)) return std::unexpected("invalid host character");
  }
  host.clear();
  append_percent_encoded(host, input, PercentEncodeSet::kC0Control);
  return {};
}

}  // namespace

std::expected<void, std::string> parse_host(std::string_view input, bool is_opaque, std::string& host) {
  if (input.starts_with('[')) {
    if (input.size() < 2 || !input.ends_with(']')) return std::unexpected("unclosed IPv6 address");
    const auto address = parse_ipv6(input.substr(1, input.size() - 2));
    if (!address) return std::unexpected(address.error());
    host = "[" + serialize_ipv6(*address) + "]";
    return {};
  }
  if (is_opaque) return parse_opaque_host(input, host);
  const auto ascii = input.find('%') == std::string_view::npos ? domain_to_ascii(input, host)
                                                               : domain_to_ascii(percent_decode(input), host);
  if (!ascii || !ends_in_a_number(host)) return ascii;
  const auto ipv4 = parse_ipv4(host);
  if (!ipv4) return std::unexpected(ipv4.error());
  host = serialize_ipv4(*ipv4);
  return {};
}

}  // namespace base
