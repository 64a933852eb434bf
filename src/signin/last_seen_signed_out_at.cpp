#include "signin/last_seen_signed_out_at.h"

std::atomic<std::int64_t> last_seen_signed_out_at{0};
