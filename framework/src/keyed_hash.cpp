/*
 * Hashes byte strings with a key drawn at the first call and kept until the process ends, so hash
 * values agree within one run but must not be stored or compared across runs. Each call builds a
 * fresh four-word state from that key, absorbs the input eight bytes at a time and folds the state
 * into one word.
 */
#include "keyed_hash.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <random>

namespace framework {
namespace {

std::array<std::uint64_t, 2> new_hash_key() {
  try {
    std::random_device random;
    std::array<std::uint64_t, 2> key{};
    for (auto& word : key) word = (std::uint64_t{random()} << 32) ^ random();
    return key;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cannot read random bits for the keyed hash: %s\n", error.what());
    std::abort();
  }
}

// SipHash-1-3: a keyed hash whose collisions cannot be found without the key.
class SipHash {
 public:
  explicit SipHash(const std::array<std::uint64_t, 2>& key)
      : v0_(key[0] ^ 0x736f6d6570736575), v1_(key[1] ^ 0x646f72616e646f6d),
        v2_(key[0] ^ 0x6c7967656e657261), v3_(key[1] ^ 0x7465646279746573) {}

  // Callable only on an rvalue because hashing uses up the state: a second input would start from
  // what the first one left.
  std::uint64_t of(std::string_view bytes) && {
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      absorb(word);
    }
    // The top byte holds the length modulo 256, the lower ones the 0 to 7 bytes left over: "abc"
    // gives 0x0300000000636261. The length keeps "a" apart from "a" followed by a zero byte.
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

}  // namespace

std::uint64_t keyed_hash(std::string_view bytes) {
  static const std::array<std::uint64_t, 2> key = new_hash_key();
  return SipHash(key).of(bytes);
}

}  // namespace framework
