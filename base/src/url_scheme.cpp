#include "url_scheme.h"

#include <array>

namespace base {
namespace {

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint16_t> default_port;
};

constexpr std::array<SpecialScheme, 6> kSpecialSchemes = {{
    {"https", 443},
    {"http", 80},
    {"file", std::nullopt},
    {"wss", 443},
    {"ws", 80},
    {"ftp", 21},
}};

const SpecialScheme* find_special(std::string_view scheme) {
  for (const SpecialScheme& special : kSpecialSchemes) {
    if (special.name == scheme) return &special;
  }
  return nullptr;
}

}  // namespace

bool is_special_scheme(std::string_view scheme) { return find_special(scheme) != nullptr; }

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  const SpecialScheme* special = find_special(scheme);
  return special ? special->default_port : std::nullopt;
}

}  // namespace base
