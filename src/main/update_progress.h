#pragma once

#include <cstdint>
#include <string>

// Download progress in whole percent, rounded half away from zero and capped
// at 100; -1 when the total is unknown (0).
std::int32_t update_percent(std::uint64_t received, std::uint64_t total);

// The compact JSON payload of the progress event, members in this order:
// {"received":…,"total":…,"percent":…}
std::string update_progress_payload(std::uint64_t received, std::uint64_t total, std::int32_t percent);
