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
// value into an initialization script or a generated page: NUL, TAB, LF, CR,
// backslash and double quote get their short escapes; Grapheme_Extend characters
// and characters that do not print (Cc, Cf, Cs, Co, Cn, Zl, Zp, Zs but the space)
// get "\u{hex}". An ill-formed UTF-8 sequence is written as U+FFFD.
std::string quoted_string_form(std::string_view utf8);

// Escapes "&", "<", ">" and '"' for HTML text and attribute values; the
// apostrophe stays as it is.
std::string escape_html(std::string_view utf8);

}  // namespace base
