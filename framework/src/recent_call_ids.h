#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_set>

namespace framework {

// The ids of the latest page calls. A call whose request reached the host but whose
// reply the page never saw (it navigated away) is sent again by the fallback route;
// remembering its id keeps it from running twice. Not thread-safe.
class RecentCallIds {
 public:
  explicit RecentCallIds(std::size_t capacity = 4096) : capacity_(capacity) {}

  // True the first time `id` is seen; false for a repeat. An empty id is never remembered.
  bool first_time(std::string_view id);

 private:
  std::size_t capacity_;
  std::deque<std::string> order_;
  std::unordered_set<std::string> ids_;
};

}  // namespace framework
