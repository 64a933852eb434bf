#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/json.h"

namespace framework {

// Reads the JSON string whose opening quote is at text[at] and leaves `at` past its closing
// quote. Refuses raw control characters, bytes that are not UTF-8 (overlong forms, encoded
// surrogates, code points beyond U+10FFFF, cut sequences), unknown escapes and surrogate escapes
// that do not form a pair. The text is copied into the result once.
std::optional<std::string> read_json_string(std::string_view text, std::size_t& at);

// Reads the JSON number that starts at text[at] and leaves `at` past it, as the JSON reader does:
// an integer that fits unsigned 64 bits (non-negative) or signed 64 bits (negative) is one, every
// other number the nearest double. Refuses what the grammar does not allow (leading zeros, a
// leading '+' or '.', a bare '-', a '.' or exponent without digits) and magnitudes too large for
// a double; numbers too small for one are zero, as the JSON reader has them.
std::optional<framework::Json> read_json_number(std::string_view text, std::size_t& at);

}  // namespace framework
