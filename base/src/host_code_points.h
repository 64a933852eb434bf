#pragma once

#include <array>
#include <string_view>

namespace base {

namespace host_code_points_detail {

// Starts with NUL, so its length comes from the array, not from strlen.
constexpr char kForbiddenHostBytes[] = "\0\t\n\r #/:<>?@[\\]^|";
constexpr std::string_view kForbiddenHost(kForbiddenHostBytes, sizeof kForbiddenHostBytes - 1);

constexpr std::array<bool, 256> build_table(bool domain) {
  std::array<bool, 256> table{};
  for (const char c : kForbiddenHost) table[static_cast<unsigned char>(c)] = true;
  if (domain) {
    for (int c = 0; c <= 0x1F; ++c) table[c] = true;
    table['%'] = true;
    table[0x7F] = true;
  }
  return table;
}

inline constexpr std::array<bool, 256> kForbiddenHostTable = build_table(false);
inline constexpr std::array<bool, 256> kForbiddenDomainTable = build_table(true);

}  // namespace host_code_points_detail

// Bytes that no host may hold.
constexpr bool is_forbidden_host_code_point(char c) {
  return host_code_points_detail::kForbiddenHostTable[static_cast<unsigned char>(c)];
}

// Bytes that no domain may hold: the forbidden host code points, the C0 controls, '%' and DEL.
constexpr bool is_forbidden_domain_code_point(char c) {
  return host_code_points_detail::kForbiddenDomainTable[static_cast<unsigned char>(c)];
}

}  // namespace base
