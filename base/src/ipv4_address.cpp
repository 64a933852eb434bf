#include "ipv4_address.h"

#include <optional>
#include <vector>

#include "url_ascii.h"

namespace base {
namespace {

// Values past 2^32 fail either way, so the parse saturates just above that.
constexpr std::uint64_t kSaturated = std::uint64_t{1} << 33;

int radix_digit_value(char c, int radix) {
  if (radix == 16) return is_ascii_hex_digit(c) ? hex_digit_value(c) : -1;
  const int value = c - '0';
  return is_ascii_digit(c) && value < radix ? value : -1;
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (const char c : input) {
    const int digit = radix_digit_value(c, radix);
    if (digit < 0) return std::nullopt;
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    if (value > kSaturated) value = kSaturated;
  }
  return value;
}

std::vector<std::string_view> split_on_dots(std::string_view input) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t dot = input.find('.');
    parts.push_back(input.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    input.remove_prefix(dot + 1);
  }
}

}  // namespace

bool ends_in_a_number(std::string_view domain) {
  if (domain.ends_with('.')) {
    domain.remove_suffix(1);
    if (domain.empty()) return false;
  }
  const std::size_t dot = domain.rfind('.');
  const std::string_view last = dot == std::string_view::npos ? domain : domain.substr(dot + 1);
  if (last.empty()) return false;
  bool all_digits = true;
  for (const char c : last) all_digits = all_digits && is_ascii_digit(c);
  return all_digits || parse_ipv4_number(last).has_value();
}

std::expected<std::uint32_t, std::string> parse_ipv4(std::string_view input) {
  std::vector<std::string_view> parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::unexpected("IPv4 address with too many parts");
  std::uint64_t numbers[4] = {};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::optional<std::uint64_t> number = parse_ipv4_number(parts[i]);
    if (!number) return std::unexpected("invalid IPv4 address part");
    numbers[i] = *number;
  }
  const std::size_t last = parts.size() - 1;
  for (std::size_t i = 0; i < last; ++i) {
    if (numbers[i] > 255) return std::unexpected("IPv4 address part out of range");
  }
  if (numbers[last] >= (std::uint64_t{1} << (8 * (5 - parts.size())))) {
    return std::unexpected("IPv4 address part out of range");
  }
  std::uint64_t address = numbers[last];
  for (std::size_t i = 0; i < last; ++i) address += numbers[i] << (8 * (3 - i));
  return static_cast<std::uint32_t>(address);
}

std::string serialize_ipv4(std::uint32_t address) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) out += '.';
  }
  return out;
}

}  // namespace base
