#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Decodes the run of whole blocks of 32 base64 symbols at the start of `text`, 24 bytes to a
// block, many symbols at once where the processor allows it. Stops before the first block that
// holds any byte but a symbol of the standard alphabet, before a block with fewer than 32
// characters left, and before a block whose bytes plus 8 more would not fit in `out`. Returns
// how many blocks it decoded; 0 where the processor has no wide instructions for it.
std::size_t decode_symbol_blocks(std::string_view text, std::span<std::uint8_t> out);
