#include "json_member_index.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "keyed_hash.h"

namespace framework {
namespace {

// Up to this many members a scan is cheaper than hashing.
constexpr std::size_t kScannedMembers = 16;

}  // namespace

std::optional<std::size_t> JsonMemberIndex::earlier_position_of_last(const JsonMembers& members) {
  const std::size_t last = members.size() - 1;
  if (members.size() <= kScannedMembers) {
    for (std::size_t i = 0; i < last; ++i) {
      if (members[i].first == members[last].first) return i;
    }
    return std::nullopt;
  }
  if (last >= std::numeric_limits<std::uint32_t>::max()) {
    // Each member takes at least five bytes of text: no call body comes near.
    std::fputs("a JSON object has more members than its index can hold\n", stderr);
    std::abort();
  }
  if (hashes_.empty()) {
    for (std::size_t i = 0; i < last; ++i) hashes_.push_back(keyed_hash(members[i].first));
  }
  // Between a quarter and half of the slots in use: short probes in little memory.
  if (2 * (hashes_.size() + 1) > slots_.size()) rebuild();
  return find_or_add(members, last);
}

void JsonMemberIndex::rebuild() {
  slots_.assign(std::bit_ceil(2 * (hashes_.size() + 1)), Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t position = 0; position < hashes_.size(); ++position) {
    std::size_t slot = hashes_[position] & mask;
    while (slots_[slot].position_after != 0) slot = (slot + 1) & mask;
    slots_[slot] = Slot{static_cast<std::uint32_t>(position + 1), static_cast<std::uint32_t>(hashes_[position] >> 32)};
  }
}

std::optional<std::size_t> JsonMemberIndex::find_or_add(const JsonMembers& members, std::size_t position) {
  const std::string& key = members[position].first;
  const std::uint64_t hash = keyed_hash(key);
  const auto hash_part = static_cast<std::uint32_t>(hash >> 32);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const Slot found = slots_[slot];
    if (found.position_after == 0) {
      slots_[slot] = Slot{static_cast<std::uint32_t>(position + 1), hash_part};
      hashes_.push_back(hash);
      return std::nullopt;
    }
    if (found.hash_part == hash_part && members[found.position_after - 1].first == key) {
      return found.position_after - 1;
    }
  }
}

}  // namespace framework
