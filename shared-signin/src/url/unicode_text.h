#pragma once

#include <string_view>

// Small Unicode rules of this library's own, so that it links no text library.
namespace shared_signin {

bool is_valid_utf8(std::string_view bytes);

// Drops characters with the Unicode White_Space property at both ends; invalid UTF-8
// stays as it is.
std::string_view trim_unicode_white_space(std::string_view utf8);

}  // namespace shared_signin
