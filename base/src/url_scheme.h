#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> default_port;
};

// The special schemes, with their default ports (file has none).
inline constexpr std::array<SpecialScheme, 6> kSpecialSchemes = {{
    {"https", 443},
    {"http", 80},
    {"file", std::nullopt},
    {"wss", 443},
    {"ws", 80},
    {"ftp", 21},
}};

bool is_special_scheme(std::string_view scheme);
// The special schemes' default ports; nothing for file and every other scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace base
