#pragma once

#include <nlohmann/json.hpp>

namespace framework {

// JSON values as pages send and receive them. Objects keep their members in the order
// they were written, so a payload reaches the page exactly as composed.
using Json = nlohmann::ordered_json;

}  // namespace framework
