#include "main/update_chunk_decoder.h"

#include <array>

namespace {

constexpr std::uint8_t kSkip = 64;
constexpr std::uint8_t kEnd = 65;
constexpr std::uint8_t kBad = 66;

// Each byte's role: its six bits, skipped, the end of the data, or bad.
constexpr std::array<std::uint8_t, 256> kRoles = [] {
  std::array<std::uint8_t, 256> roles{};
  roles.fill(kBad);
  constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::uint8_t value = 0; value < 64; ++value) roles[static_cast<unsigned char>(kAlphabet[value])] = value;
  for (unsigned char c : {'\t', '\n', '\r', ' '}) roles[c] = kSkip;
  roles['='] = kEnd;
  return roles;
}();

}  // namespace

std::optional<std::vector<std::uint8_t>> decode_update_chunk(std::string_view data) {
  std::vector<std::uint8_t> bytes(data.size() / 4 * 3 + 3);
  std::uint8_t* out = bytes.data();
  const auto* in = reinterpret_cast<const unsigned char*>(data.data());
  const auto* const end = in + data.size();
  std::uint32_t group = 0;
  int symbols = 0;
  while (in != end) {
    // Four symbols at a time while nothing is skipped; the byte-wise loop below does the rest.
    if (symbols == 0 && end - in >= 4) {
      const std::uint32_t a = kRoles[in[0]], b = kRoles[in[1]], c = kRoles[in[2]], d = kRoles[in[3]];
      if ((a | b | c | d) < 64) {
        const std::uint32_t word = (a << 18) | (b << 12) | (c << 6) | d;
        out[0] = static_cast<std::uint8_t>(word >> 16);
        out[1] = static_cast<std::uint8_t>(word >> 8);
        out[2] = static_cast<std::uint8_t>(word);
        out += 3;
        in += 4;
        continue;
      }
    }
    const std::uint8_t role = kRoles[*in++];
    if (role == kSkip) continue;
    if (role == kEnd) break;
    if (role == kBad) return std::nullopt;
    group = (group << 6) | role;
    if (++symbols == 4) {
      out[0] = static_cast<std::uint8_t>(group >> 16);
      out[1] = static_cast<std::uint8_t>(group >> 8);
      out[2] = static_cast<std::uint8_t>(group);
      out += 3;
      group = 0;
      symbols = 0;
    }
  }
  // A trailing partial group keeps the whole bytes it holds.
  if (symbols == 2) {
    *out++ = static_cast<std::uint8_t>(group >> 4);
  } else if (symbols == 3) {
    *out++ = static_cast<std::uint8_t>(group >> 10);
    *out++ = static_cast<std::uint8_t>(group >> 2);
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}
