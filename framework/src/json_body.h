#pragma once

#include <optional>
#include <string_view>

#include "framework/json.h"

namespace framework {

// Parses a call's JSON argument body as the JSON reader would (non-negative integers
// unsigned, negative ones signed, others floating point), fast for large texts; nothing
// when it is not JSON.
std::optional<framework::Json> parse_json_body(std::string_view text);

}  // namespace framework
