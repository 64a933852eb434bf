#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Decodes one update chunk: the standard base64 alphabet; tab, line feed,
// carriage return and space skipped anywhere; the first "=" ends the data;
// a trailing partial group keeps the whole bytes it holds, unchecked.
// Any other byte makes the chunk bad (nothing).
std::optional<std::vector<std::uint8_t>> decode_update_chunk(std::string_view data);
