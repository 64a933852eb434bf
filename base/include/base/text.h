#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {

// Removes leading and trailing characters with the Unicode White_Space property.
// Input is UTF-8; invalid sequences are kept as they are.
std::string_view trim_white_space(std::string_view utf8);

// Splits at characters with the Unicode White_Space property, dropping empty pieces.
std::vector<std::string_view> split_white_space(std::string_view utf8);

// Decodes bytes as UTF-8, replacing each invalid sequence with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

// The double-quoted script string literal in which the shell writes a text
// value into an initialization script or a generated page.
std::string quoted_string_form(std::string_view utf8);

// Escapes "&", "<", ">" and '"' for HTML text and attribute values.
std::string escape_html(std::string_view utf8);

}  // namespace base
