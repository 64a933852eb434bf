#pragma once

#include <string>
#include <string_view>

namespace base {

// U+FFFD in UTF-8.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool is_valid_utf8(std::string_view bytes);
// Appends bytes to out with each ill-formed sequence (each maximal subpart, as the
// Encoding Standard's UTF-8 decoder finds them) replaced by U+FFFD.
void append_utf8_repaired(std::string& out, std::string_view bytes);

}  // namespace base
