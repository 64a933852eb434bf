#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "framework/json.h"

namespace framework {

// How deeply a call body's arrays and objects may nest. Each array or object is one level; the
// top-level value's own container is level 1. Deeper bodies are refused when they are read, so
// that nothing which copies or writes a value recursively later can run out of stack.
inline constexpr std::size_t kMaxJsonDepth = 512;

// Reads a call body: exactly one JSON value (RFC 8259) in valid UTF-8, with nothing but JSON
// white space (space, tab, line feed, carriage return) around it. The value is the one the JSON
// reader gives for the same text: non-negative integers that fit 64 bits unsigned, negative ones
// that fit signed, every other number floating point; object members in written order, a repeated
// key at its first place with its last value. Time is linear in the text's size, whatever it holds.
// Fails with "arguments are not JSON" or "arguments are nested deeper than 512 levels".
std::expected<framework::Json, std::string> parse_json_body(std::string_view text);

}  // namespace framework
