#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "framework/app_context.h"

namespace context {

// Reads a version text by the grammar of Semantic Versioning 2.0.0: three decimal
// numbers without leading zeros, then optional "-" pre-release and "+" build identifiers.
std::expected<framework::SemanticVersion, std::string> parse_semantic_version(std::string_view text);

}  // namespace context
