#pragma once

#include <optional>

#include "context/asset_table.h"
#include "framework/app_context.h"

namespace context {

// Fills `slot` with the whole application context: configuration, package
// description, manifests and access table, `assets`, the default window icon and
// the page API script. Reads no file, environment or registry. A compiled-in value
// that does not parse ends the process with its message on standard error.
void build_app_context(std::optional<framework::AppContext>& slot, AssetTable assets);

// The body of the context-creation thread, which program start runs with an 8 MiB stack.
framework::AppContext build_generated_context(AssetTable assets);

}  // namespace context
