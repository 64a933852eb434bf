/*
 * A set finds repeats, while a queue in arrival order names the oldest id to forget beyond the
 * capacity.
 */
#include "recent_call_ids.h"

namespace framework {

bool RecentCallIds::first_time(std::string_view id) {
  if (id.empty()) return true;
  if (!ids_.emplace(id).second) return false;
  order_.emplace_back(id);
  if (order_.size() > capacity_) {
    ids_.erase(order_.front());
    order_.pop_front();
  }
  return true;
}

}  // namespace framework
