#include "main/update_progress.h"

#include <algorithm>
#include <cmath>
#include <string>

std::int32_t update_percent(std::uint64_t received, std::uint64_t total) {
  if (total == 0) return -1;
  const double percent = std::round(static_cast<double>(received) / static_cast<double>(total) * 100.0);
  return static_cast<std::int32_t>(std::min(percent, 100.0));
}

std::string update_progress_payload(std::uint64_t received, std::uint64_t total, std::int32_t percent) {
  return "{\"received\":" + std::to_string(received) + ",\"total\":" + std::to_string(total) +
         ",\"percent\":" + std::to_string(percent) + "}";
}
