/*
 * Looks schemes up in kSpecialSchemes by exact comparison, so "http" is found and "HTTP" is not.
 */
#include "url_scheme.h"

namespace base {
namespace {

// The result points into the constexpr table and stays valid for the whole program.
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
