#pragma once

#include <atomic>
#include <cstdint>

// The latest sign-out stamp this process has acted on, or recorded as one not to act
// on; 0 at start. Written only by atomic exchange, read only by atomic load.
extern std::atomic<std::int64_t> last_seen_signed_out_at;
