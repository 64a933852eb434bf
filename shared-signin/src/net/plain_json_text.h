#pragma once

#include <string_view>

namespace shared_signin {

// False for a text that the JSON parser would read past without complaint although it
// is no JSON text: one that begins with a byte-order mark, which the parser skips, or
// one that holds a NUL byte, at which the parser stops as at the end of the text (a raw
// NUL is never part of valid JSON). The strict readers of records and replies refuse
// both before they parse.
bool is_plain_json_text(std::string_view text);

}  // namespace shared_signin
