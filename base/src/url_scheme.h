#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace base {

// ftp, file, http, https, ws and wss.
bool is_special_scheme(std::string_view scheme);
// The special schemes' default ports; nothing for file and every other scheme.
std::optional<std::uint16_t> default_port(std::string_view scheme);

}  // namespace base
