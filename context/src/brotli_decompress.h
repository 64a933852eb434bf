#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace context {

// The whole decompressed stream, or nothing when it is corrupt or truncated.
std::optional<std::string> brotli_decompress(std::string_view compressed);

}  // namespace context
