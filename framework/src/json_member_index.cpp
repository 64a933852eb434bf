#include "json_member_index.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <random>
#include <string_view>

namespace framework {
namespace {

// Up to this many members a scan is cheaper than hashing.
constexpr std::size_t kScannedMembers = 16;

std::array<std::uint64_t, 2> new_hash_key() {
  try {
    std::random_device random;
    std::array<std::uint64_t, 2> key{};
    for (auto& word : key) word = (std::uint64_t{random()} << 32) ^ random();
    return key;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cannot read random bits for the JSON member index: %s\n", error.what());
    std::abort();
  }
}

// SipHash-1-3: a keyed hash whose collisions cannot be found without the key.
class SipHash {
 public:
  explicit SipHash(const std::array<std::uint64_t, 2>& key)
      : v0_(key[0] ^ 0x736f6d6570736575), v1_(key[1] ^ 0x646f72616e646f6d),
        v2_(key[0] ^ 0x6c7967656e657261), v3_(key[1] ^ 0x7465646279746573) {}

  std::uint64_t of(std::string_view bytes) && {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      absorb(word);
    }
    std::uint64_t last = std::uint64_t{bytes.size()} << 56;
    for (std::size_t i = 0; at + i < bytes.size(); ++i) {
      last |= std::uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    }
    absorb(last);
    v2_ ^= 0xff;
    for (int i = 0; i < 3; ++i) round();
    return v0_ ^ v1_ ^ v2_ ^ v3_;
  }

 private:
  void absorb(std::uint64_t word) {
    v3_ ^= word;
    round();
    v0_ ^= word;
  }
  void round() {
    v0_ += v1_;
    v1_ = std::rotl(v1_, 13) ^ v0_;
    v0_ = std::rotl(v0_, 32);
    v2_ += v3_;
    v3_ = std::rotl(v3_, 16) ^ v2_;
    v0_ += v3_;
    v3_ = std::rotl(v3_, 21) ^ v0_;
    v2_ += v1_;
    v1_ = std::rotl(v1_, 17) ^ v2_;
    v2_ = std::rotl(v2_, 32);
  }
  std::uint64_t v0_, v1_, v2_, v3_;
};

std::uint64_t keyed_hash(std::string_view bytes) {
  static const std::array<std::uint64_t, 2> key = new_hash_key();
  return SipHash(key).of(bytes);
}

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
