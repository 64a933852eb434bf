/*
 * Reads a call id's hex text into two 64-bit halves and keeps the ids seen in a linear-probing
 * table. An insert starts at the slot the hash picks and steps forward to a match or a free slot,
 * so the search ends only because growth keeps slots free.
 */
#include "call_ids.h"

#include <cstring>

#include "keyed_hash.h"

namespace framework {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr std::size_t kFirstCapacity = 1024;

}  // namespace

std::optional<CallId> parse_call_id(std::string_view text) {
  if (text.size() != 32) return std::nullopt;
  CallId id;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int value = hex_value(text[i]);
    if (value < 0) return std::nullopt;
    std::uint64_t& half = i < 16 ? id.high : id.low;
    // Each digit pushes the earlier ones up four bits: "1f" gives 1, then 31.
    half = (half << 4) | static_cast<std::uint64_t>(value);
  }
  return id;
}

CallIdSet::CallIdSet() : slots_(kFirstCapacity) {}

std::size_t CallIdSet::slot_of(CallId id) const {
  char bytes[sizeof id.high + sizeof id.low];
  std::memcpy(bytes, &id.high, sizeof id.high);
  std::memcpy(bytes + sizeof id.high, &id.low, sizeof id.low);
  const std::uint64_t hash = keyed_hash(std::string_view(bytes, sizeof bytes));
  // The mask works as a modulo because the capacity starts at 1024 and only doubles.
  return static_cast<std::size_t>(hash) & (slots_.size() - 1);
}

bool CallIdSet::insert(CallId id) {
  if (id == CallId{}) {
    if (has_zero_) return false;
    has_zero_ = true;
    return true;
  }
  std::size_t at = slot_of(id);
  while (!(slots_[at] == CallId{})) {
    if (slots_[at] == id) return false;
    at = (at + 1) & (slots_.size() - 1);
  }
  slots_[at] = id;
  // Kept at most half full, so that a look-up probes few slots.
  if (++size_ * 2 > slots_.size()) grow();
  return true;
}

void CallIdSet::grow() {
  std::vector<CallId> old(slots_.size() * 2);
  // After the swap, slot_of already masks with the doubled size, so each id is placed afresh.
  old.swap(slots_);
  for (const CallId& id : old) {
    if (id == CallId{}) continue;
    std::size_t at = slot_of(id);
    while (!(slots_[at] == CallId{})) at = (at + 1) & (slots_.size() - 1);
    slots_[at] = id;
  }
}

}  // namespace framework
