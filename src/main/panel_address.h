#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "build_settings.h"

namespace panel_address_detail {

template <std::size_t... Sizes>
constexpr auto join(const char (&... parts)[Sizes]) {
  std::array<char, ((Sizes - 1) + ...) + 1> out{};
  std::size_t at = 0;
  ((std::copy_n(parts, Sizes - 1, out.begin() + at), at += Sizes - 1), ...);
  return out;
}

inline constexpr auto kChars =
    join("https://", build_settings::kPlatformHost, "/app/sanevo?standalone=1&sv=1.0.0.2");

}  // namespace panel_address_detail

// The built-in panel address: the default start address and the host every own-page
// and open-window check compares with.
inline constexpr std::string_view panel_address{panel_address_detail::kChars.data(),
                                                panel_address_detail::kChars.size() - 1};
